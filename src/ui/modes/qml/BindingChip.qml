import QtQuick
import "qrc:/Murvo/Kit/qml"

// One application or site binding: an optional icon, the text on one line and, when
// `removable`, a remove button.
Item {
    id: root
    property string icon
    property string systemIcon
    property string label
    property bool removable: false
    signal removeClicked()

    readonly property bool isHovered: hover.hovered
    readonly property bool hasIcon: root.icon !== "" && appIcon.status === Image.Ready
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: kit.primaryAt(root.isHovered ? 0.08 : 0.04)
        border.width: 0.5
        border.color: kit.primaryAt(0.06)
    }
    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        AppIcon {
            id: appIcon
            objectName: "chipIcon"
            icon: root.icon
            size: 22
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            objectName: "chipSymbol"
            visible: !root.hasIcon && root.systemIcon !== ""
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            Symbol { anchors.centerIn: parent; name: root.systemIcon; size: 12; tint: kit.secondary }
        }
        Text {
            objectName: "chipLabel"
            text: root.label
            font.pixelSize: 13
            color: kit.primary
            elide: Text.ElideRight
            maximumLineCount: 1
            width: Math.min(implicitWidth, 260)
            anchors.verticalCenter: parent.verticalCenter
        }
        PressableItem {
            id: removeButton
            objectName: "chipRemove"
            accessibleName: kit.textWith("移除 %1", root.label, kit.revision)
            onActivated: root.removeClicked()
            visible: root.removable
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            Symbol {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 12
                tint: root.isHovered ? kit.primary : kit.primaryAt(0.25)
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: removeButton.activated() }
        }
    }
    HoverHandler { id: hover }
}
