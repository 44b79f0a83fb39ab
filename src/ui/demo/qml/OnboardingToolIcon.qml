import QtQuick
import "qrc:/Murvo/Kit/qml"

// Our own drawing of a tool: its initial on a rounded square for the named tools, a window
// symbol in the accent colour for any other tool.
Item {
    id: root
    property string tool: "claude"
    property real size: 16
    readonly property var looks: ({
        claude: { letter: "C", fill: "#c96442" },
        cursor: { letter: "▸", fill: "#26262b" },
        codex: { letter: "›_", fill: "#3f3f46" }
    })
    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        visible: root.tool !== "other"
        radius: root.size * 0.25
        color: root.looks[root.tool] ? root.looks[root.tool].fill : "transparent"
        Text {
            anchors.centerIn: parent
            text: root.looks[root.tool] ? root.looks[root.tool].letter : ""
            color: "white"
            font.pixelSize: root.size * 0.55
            font.weight: Font.Bold
        }
    }
    Symbol {
        visible: root.tool === "other"
        anchors.centerIn: parent
        name: "macwindow"
        size: root.size * 0.7
        tint: Qt.rgba(7 / 255, 153 / 255, 1, 1)
    }
}
