import QtQuick
import QtQuick.Layouts

// The frame of a row: label on the left, the control on the right at its own size (the label
// gives way first), 20/10 pt padding, at least 52 pt high, a 3 % tint while hovered.
Item {
    id: root
    property alias icon: label.icon
    property alias title: label.title
    property alias detail: label.detail
    default property alias accessory: accessoryRow.data
    readonly property bool isHovered: hover.hovered
    Layout.fillWidth: true
    implicitWidth: 20 + label.implicitWidth + 16 + 12 + accessoryRow.implicitWidth + 20
    implicitHeight: Math.max(52, Math.max(label.implicitHeight, accessoryRow.implicitHeight) + 20)

    Rectangle {
        objectName: "rowHighlight"
        anchors.fill: parent
        color: kit.primaryAt(root.isHovered ? 0.03 : 0)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
    }
    SettingsRowLabel {
        id: label
        objectName: "rowLabel"
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - 20 - 20 - 16 - 12 - accessoryRow.implicitWidth)
    }
    Row {
        id: accessoryRow
        objectName: "rowAccessory"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
    }
    HoverHandler { id: hover }
}
