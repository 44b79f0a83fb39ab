import QtQuick
import "qrc:/Murvo/Kit/qml"

// One appearance choice: a 132 × 84 picture (for "系統" the light half left, the dark half
// right), the selection ring around it and the choice's name. A click anywhere runs `activated`.
PressableItem {
    id: root
    accessibleName: caption.text
    property string mode
    property bool isSelected: false
    readonly property bool isHovered: hover.hovered
    implicitWidth: 132 + 10
    implicitHeight: 84 + 10 + 8 + caption.implicitHeight

    Item {
        id: frame
        x: 5
        y: 5
        width: 132
        height: 84
        // The picture, clipped to the frame.
        Rectangle {
            id: picture
            anchors.fill: parent
            radius: 8
            clip: true
            color: "transparent"
            AppearanceThumbnail {
                objectName: "thumbnailLight"
                anchors.fill: parent
                dark: false
                visible: root.mode !== "深色"
            }
            // The dark picture covers the right half for the system choice, everything for dark.
            Item {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: root.mode === "系統" ? parent.width / 2 : parent.width
                clip: true
                visible: root.mode !== "淺色"
                AppearanceThumbnail {
                    objectName: "thumbnailDark"
                    anchors.right: parent.right
                    width: 132
                    height: 84
                    dark: true
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 0.5
            border.color: kit.primaryAt(0.12)
        }
    }
    Rectangle {
        objectName: "selectionRing"
        x: 0
        y: 0
        width: 132 + 10
        height: 84 + 10
        radius: 13
        color: "transparent"
        border.width: 2
        border.color: root.isSelected ? kit.accent : (root.isHovered ? kit.primaryAt(0.15) : "transparent")
    }
    Text {
        id: caption
        objectName: "appearanceCaption"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 84 + 10 + 8
        text: kit.text(root.mode, kit.revision)
        font.pixelSize: 12
        font.weight: root.isSelected ? Font.DemiBold : Font.Normal
        color: root.isSelected ? kit.primary : kit.secondary
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.activated() }
}
