import QtQuick
import "qrc:/Murvo/Kit/qml"

// One page button: symbol and title on a rounded row; selection fills it more than hover does.
PressableItem {
    id: root
    property string tabId
    property string title
    property string icon
    property bool isSelected: false
    property bool isHovered: false
    signal clicked()

    implicitHeight: Math.max(22, label.implicitHeight) + 16
    accessibleName: label.text
    focusRadius: 8
    onActivated: root.clicked()

    Rectangle {
        objectName: "buttonFill"
        anchors.fill: parent
        radius: 8
        color: root.isSelected ? kit.primaryAt(0.08) : root.isHovered ? kit.primaryAt(0.06) : "transparent"
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
    }

    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Item {
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            Symbol {
                anchors.centerIn: parent
                name: root.icon
                size: 15
                tint: root.isSelected ? kit.primary : kit.secondary
            }
        }
        Text {
            id: label
            objectName: "buttonTitle"
            text: kit.text(root.title, kit.revision)
            font.pixelSize: 15
            font.weight: root.isSelected ? Font.Medium : Font.Normal
            color: root.isSelected ? kit.primary : kit.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor; onHoveredChanged: root.isHovered = hovered }
    TapHandler { onTapped: root.activated() }
}
