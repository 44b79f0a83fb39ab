import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// The sidebar row of one category: its icon (a picker), its name (renamed in place), its word
// count; a context menu to rename or delete it; dropped words move into it. From the keyboard
// Space or Return chooses it, F2 renames it and the Menu key or Shift+F10 opens its menu.
PressableItem {
    id: root
    accessibleName: title
    focusRadius: 6
    onActivated: if (!isEditing) tapped()
    Keys.onMenuPressed: root.popupMenuBelow(menu)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F2 && !root.isEditing) {
            root.startEdit()
            event.accepted = true
        } else if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            root.popupMenuBelow(menu)
            event.accepted = true
        }
    }
    property string cat
    property string title
    property string icon
    property int count: 0
    property bool isSelected: false
    property bool isEditing: false
    property string editText
    property bool iconPopoverOpen: false
    readonly property bool isTargeted: drop.containsDrag
    property real flashOpacity: 0
    signal iconPicked(string name)
    signal editTextEdited(string text)
    signal iconPopoverToggled(bool open)
    signal tapped()
    signal commitEdit()
    signal startEdit()
    signal deleteRequested()
    signal dropped(var texts)

    implicitHeight: Math.max(label.implicitHeight, countText.implicitHeight) + 16

    CategoryRowDecoration {
        anchors.fill: parent
        fill: root.isTargeted ? kit.accentAt(0.15)
            : root.isEditing ? kit.primaryAt(0.06)
            : root.isSelected ? kit.primaryAt(0.08) : "transparent"
        targeted: root.isTargeted
        flashOpacity: root.flashOpacity
    }
    PointingHand {}
    TapHandler {
        enabled: !root.isEditing
        acceptedButtons: Qt.LeftButton
        onTapped: root.activated()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    ToolTip.visible: rowHover.hovered && !root.isEditing && root.title !== ""
    ToolTip.delay: 800
    ToolTip.text: root.title
    HoverHandler { id: rowHover }

    EditableLabel {
        id: label
        objectName: "categoryLabel"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: root.isEditing ? parent.right : countText.left
        anchors.rightMargin: root.isEditing ? 10 : 6
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        icon: root.icon
        isEditing: root.isEditing
        font.pixelSize: 14
        font.weight: root.isSelected ? Font.Medium : Font.Normal
        iconArrowEdge: "trailing"
        tapToEdit: false
        isIconEditable: true
        maximumTextWidth: width - 28
        editText: root.editText
        onEditTextEdited: function(text) { root.editTextEdited(text) }
        iconPopoverOpen: root.iconPopoverOpen
        onIconPopoverToggled: function(open) { root.iconPopoverToggled(open) }
        onIconPicked: function(name) { root.iconPicked(name) }
        onCommitEdit: root.commitEdit()
        returnFocusTo: root
    }
    Text {
        id: countText
        objectName: "categoryCount"
        visible: !root.isEditing
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.count
        font.pixelSize: 12
        color: kit.tertiary
    }

    Menu {
        id: menu
        objectName: "categoryMenu"
        MenuEntry {
            objectName: "categoryMenuRename"
            text: kit.text("編輯名稱", kit.revision)
            onTriggered: root.startEdit()
        }
        MenuSeparator {}
        MenuEntry {
            objectName: "categoryMenuDelete"
            text: kit.text("刪除分類", kit.revision)
            palette.windowText: "#ff3b30"
            palette.text: "#ff3b30"
            onTriggered: root.deleteRequested()
        }
    }

    WordDropArea {
        id: drop
        anchors.fill: parent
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
