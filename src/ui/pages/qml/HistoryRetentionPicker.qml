import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// How many days of history to keep: 30, 60 or 90. A choice is stored at once.
PressableItem {
    id: root
    accessibleName: label.text
    onActivated: menu.open()
    property int retentionDays: 30
    signal chosen(int days)
    readonly property var choices: [30, 60, 90]

    implicitWidth: label.implicitWidth + 34
    implicitHeight: 32

    function titleFor(days) { return kit.textWith("保留 %1 天", days, kit.revision) }

    CardSurface { anchors.fill: parent; cornerRadius: 8; highlighted: hover.hovered }
    Text {
        id: label
        objectName: "retentionTitle"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.titleFor(root.retentionDays)
        font.pixelSize: 13
        color: kit.primary
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "⌄"
        font.pixelSize: 11
        color: kit.secondary
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.activated() }

    Menu {
        id: menu
        objectName: "retentionMenu"
        y: root.height + 4
        Repeater {
            model: root.choices
            MenuEntry {
                required property int modelData
                objectName: "retention" + modelData
                text: root.titleFor(modelData)
                checkable: true
                checked: root.retentionDays === modelData
                onTriggered: root.chosen(modelData)
            }
        }
    }
}
