import QtQuick
import "qrc:/Murvo/Kit/qml"

// A small icon button of a history card: the symbol in a 28 pt square that tints while hovered,
// and a tooltip bubble that floats above it while hovered.
PressableItem {
    id: root
    accessibleName: kit.text(tooltip, kit.revision)
    property string icon
    property string tooltip
    property color color: kit.secondary
    readonly property bool isHovered: area.containsMouse

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: kit.primaryAt(root.isHovered ? 0.08 : 0)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Symbol {
        objectName: "actionSymbol"
        anchors.centerIn: parent
        name: root.icon
        size: 12
        tint: root.color
    }
    Rectangle {
        objectName: "tooltipBubble"
        anchors.horizontalCenter: parent.horizontalCenter
        y: -24
        z: 10
        width: tip.implicitWidth + 12
        height: tip.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.85)
        opacity: root.isHovered ? 1 : 0
        scale: root.isHovered ? 1 : 0.8
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Text {
            id: tip
            anchors.centerIn: parent
            text: kit.text(root.tooltip, kit.revision)
            font.pixelSize: 10
            color: Qt.rgba(1, 1, 1, 0.9)
            wrapMode: Text.NoWrap
        }
    }
    // Takes the click, so the card row beneath does not also expand or collapse.
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
