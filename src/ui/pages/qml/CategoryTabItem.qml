import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// A fixed row of the category sidebar ("全部", "未分類"): icon, label and word count. With
// `acceptsDrops` it takes dropped words and answers with a short flash.
PressableItem {
    id: root
    accessibleName: label
    onActivated: root.tapped()
    property string icon
    property string label
    property int count: 0
    property bool isSelected: false
    property bool acceptsDrops: false
    readonly property bool isTargeted: drop.containsDrag && root.acceptsDrops
    property real flashOpacity: 0
    signal tapped()
    signal dropped(var texts)

    implicitHeight: content.implicitHeight + 16
    implicitWidth: content.implicitWidth + 20

    CategoryRowDecoration {
        anchors.fill: parent
        fill: root.isTargeted ? kit.accentAt(0.15) : root.isSelected ? kit.primaryAt(0.08) : "transparent"
        targeted: root.isTargeted
        flashOpacity: root.flashOpacity
    }
    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Item {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            Symbol {
                anchors.centerIn: parent
                name: root.icon
                size: 14
                tint: root.isSelected ? kit.primary : kit.secondary
            }
        }
        Text {
            id: labelText
            objectName: "tabLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 20 - countText.implicitWidth - 2 * content.spacing
            text: root.label
            font.pixelSize: 14
            font.weight: root.isSelected ? Font.Medium : Font.Normal
            color: kit.primary
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: countText
            objectName: "tabCount"
            anchors.verticalCenter: parent.verticalCenter
            text: root.count
            font.pixelSize: 12
            color: kit.tertiary
        }
    }
    PointingHand {}
    HoverHandler { id: tabHover }
    // A name cut short shows whole on hover.
    ToolTip.visible: tabHover.hovered && labelText.truncated
    ToolTip.delay: 800
    ToolTip.text: root.label
    TapHandler { onTapped: root.activated() }
    WordDropArea {
        id: drop
        anchors.fill: parent
        enabled: root.acceptsDrops
        onTextsDropped: function(texts) {
            root.dropped(texts)
            flash.restart()
        }
    }
    SequentialAnimation {
        id: flash
        NumberAnimation { target: root; property: "flashOpacity"; to: 0.3; duration: 100; easing.type: Easing.InQuad }
        NumberAnimation { target: root; property: "flashOpacity"; to: 0; duration: 300; easing.type: Easing.OutQuad }
    }
}
