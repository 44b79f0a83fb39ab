import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// One card of the word grid: its category's icon and the word, renamed in place by a click on
// the word, moved or deleted through its context menu, deleted by the close button that shows
// while the pointer is over it, and dragged onto a category as its word text. From the keyboard
// Space, Return or F2 renames it, Delete deletes it and the Menu key or Shift+F10 opens its menu.
PressableItem {
    id: root
    accessibleName: word
    focusRadius: 10
    focusOutset: 0
    onActivated: startEdit()
    Keys.onDeletePressed: if (!root.isEditing) root.deleteRequested()
    Keys.onMenuPressed: root.popupMenuBelow(menu)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F2) {
            root.startEdit()
            event.accepted = true
        } else if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            root.popupMenuBelow(menu)
            event.accepted = true
        }
    }
    property string word
    property var category: null
    property string categoryIcon: "tray"
    // Rows with name, title and icon: the categories the menu offers.
    property var categories: null
    property bool canRename: true
    property bool canChangeCategory: true
    property bool isEditing: false
    property string editText
    readonly property bool isHovering: hover.hovered
    // What a drop on a category receives.
    readonly property var dragTexts: [root.word]
    signal rename(string text)
    signal categoryChosen(var category)
    signal deleteRequested()

    implicitHeight: 44
    implicitWidth: 160

    CardSurface {
        anchors.fill: parent
        cornerRadius: 10
        highlighted: root.isHovering
    }
    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    DragHandler {
        id: dragger
        objectName: "cardDrag"
        target: null
        enabled: !root.isEditing
        // Once a card is dragged, the scrolling word area does not take the pointer away.
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (active) {
                ghost.parent = root.Window.contentItem
                ghost.Drag.active = true
            } else {
                ghost.Drag.drop()
                ghost.Drag.active = false
                ghost.parent = root
            }
        }
        onCentroidChanged: if (active) {
            const p = ghost.parent.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
            ghost.x = p.x - ghost.width / 2
            ghost.y = p.y - ghost.height / 2
        }
    }
    // What follows the pointer while the card is dragged.
    Rectangle {
        id: ghost
        objectName: "cardGhost"
        visible: Drag.active
        width: ghostText.implicitWidth + 24
        height: 30
        radius: 8
        color: kit.dark ? "#3a3a3c" : "white"
        border.color: kit.accentAt(0.6)
        opacity: 0.9
        readonly property var dragTexts: root.dragTexts
        Drag.keys: ["text/plain"]
        Drag.mimeData: ({ "text/plain": root.word })
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2
        Text { id: ghostText; anchors.centerIn: parent; text: root.word; font.pixelSize: 13; color: kit.primary }
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Symbol {
            objectName: "cardIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: kit.outlineSymbolName(root.categoryIcon)
            size: 13
            tint: kit.tertiary
        }
        Loader {
            objectName: "cardFieldLoader"
            active: root.isEditing
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 13 - parent.spacing
            sourceComponent: InlineTextField {
                objectName: "cardField"
                text: root.editText
                font.pixelSize: 13
                onTextChanged: root.editText = text
                onCommitted: root.commitEdit()
                returnFocusTo: root
            }
        }
        Text {
            id: wordText
            objectName: "cardWord"
            visible: !root.isEditing
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - 13 - parent.spacing)
            text: root.word
            font.pixelSize: 14
            color: kit.primary
            elide: Text.ElideRight
            maximumLineCount: 1
            PointingHand {}
            TapHandler { onTapped: root.activated() }
        }
    }

    PressableItem {
        id: closeButton
        objectName: "cardClose"
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        focusRadius: 12
        accessibleName: kit.textWith("移除 %1", root.word, kit.revision)
        onActivated: root.deleteRequested()
        // The keyboard deletes by Delete on the card (or its menu), so this stays the pointer's.
        readonly property bool shown: root.isHovering && !root.isEditing
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: kit.dark ? Qt.rgba(0.23, 0.23, 0.24, 0.6) : Qt.rgba(0.95, 0.95, 0.96, 0.6)
        }
        Symbol { anchors.centerIn: parent; name: "xmark"; size: 11; tint: kit.secondary }
        PointingHand {}
        TapHandler { onTapped: closeButton.activated() }
    }

    Menu {
        id: menu
        objectName: "cardMenu"
        Menu {
            id: categoryMenu
            objectName: "cardCategoryMenu"
            enabled: root.canChangeCategory
            title: kit.text("分類", kit.revision)
            MenuEntry {
                objectName: "cardMenuNone"
                text: kit.text("未分類", kit.revision)
                icon.source: "image://kitsymbol/tray"
                checkable: true
                checked: root.category === null || root.category === undefined
                onTriggered: {
                    checked = Qt.binding(() => root.category === null || root.category === undefined)
                    root.chooseCategory(null)
                }
            }
            MenuSeparator {}
        }
        MenuSeparator { visible: root.canChangeCategory }
        MenuEntry {
            objectName: "cardMenuDelete"
            text: kit.text("刪除", kit.revision)
            palette.windowText: "#ff3b30"
            palette.text: "#ff3b30"
            onTriggered: root.deleteRequested()
        }
    }
    Instantiator {
        model: root.categories
        delegate: MenuEntry {
            required property var model
            objectName: "cardMenuCategory_" + model.name
            text: model.title
            icon.source: "image://kitsymbol/" + kit.outlineSymbolName(model.icon)
            checkable: true
            checked: root.category === model.name
            onTriggered: {
                checked = Qt.binding(() => root.category === model.name)
                root.chooseCategory(model.name)
            }
        }
        onObjectAdded: function(index, object) { categoryMenu.insertItem(index + 2, object) }
        onObjectRemoved: function(index, object) { categoryMenu.removeItem(object) }
    }

    function startEdit() {
        if (!root.canRename) return
        root.editText = root.word
        root.isEditing = true
    }
    function commitEdit() {
        if (!root.isEditing) return
        if (root.canRename) root.rename(root.editText)
        root.isEditing = false
    }
    function chooseCategory(value) {
        const current = (root.category === undefined) ? null : root.category
        // The marked item changes nothing.
        if (current === value) return
        root.categoryChosen(value)
    }
}
