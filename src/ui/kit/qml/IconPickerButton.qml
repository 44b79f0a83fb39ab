import QtQuick
import QtQuick.Controls

// The current symbol as a small button; a click opens a grid of the category symbols, and
// choosing one hands its name on and closes the grid. `isPopoverOpen` follows the grid. From
// the keyboard the grid opens with the focus on the current symbol, Tab walks the symbols and
// the focus comes back here when the grid closes.
PressableItem {
    id: root
    property string currentIcon
    property bool isPopoverOpen: false
    signal selected(string name)
    implicitWidth: 20
    implicitHeight: 20
    accessibleName: kit.text("選擇圖示", kit.revision)
    focusRadius: 4
    // The mouse's tap runs `toggle` itself: only the keyboard and the accessibility bus move
    // the focus into the grid.
    onActivated: {
        popup.byKeyboard = true
        toggle()
    }

    Symbol {
        objectName: "pickerCurrent"
        anchors.centerIn: parent
        name: kit.outlineSymbolName(root.currentIcon)
        size: 14
        tint: kit.secondary
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.toggle() }

    function toggle() {
        if (popup.opened) popup.close(); else popup.open()
    }
    function choose(name) {
        root.selected(name)
        popup.close()
    }

    Popup {
        id: popup
        objectName: "pickerPopup"
        y: root.height + 4
        padding: 10
        onOpenedChanged: root.isPopoverOpen = opened
        property bool byKeyboard: false
        focus: byKeyboard
        onOpened: if (byKeyboard) {
            const current = cells.itemAt(Math.max(0, kit.iconPickerSymbols.indexOf(root.currentIcon)))
            if (current) current.forceActiveFocus()
        }
        onClosed: if (byKeyboard) {
            byKeyboard = false
            root.forceActiveFocus()
        }
        onAboutToShow: root.isPopoverOpen = true
        background: Rectangle {
            color: kit.dark ? "#2c2c2e" : "white"
            radius: 10
            border.width: 0.5
            border.color: kit.primaryAt(0.1)
        }
        contentItem: Grid {
            objectName: "pickerGrid"
            columns: 6
            columnSpacing: 4
            rowSpacing: 4
            Repeater {
                id: cells
                model: kit.iconPickerSymbols
                PressableItem {
                    id: cell
                    required property string modelData
                    objectName: "pickerCell_" + modelData
                    readonly property bool current: modelData === root.currentIcon
                    width: 32
                    height: 32
                    focusRadius: 6
                    required property int index
                    // Numbered in the interface language; the symbol's own name, read as words
                    // ("folder fill"), says what it shows.
                    accessibleName: kit.textWith("圖示 %1", String(index + 1), kit.revision)
                    Accessible.description: modelData.replace(/\./g, " ")
                    Accessible.selected: current
                    onActivated: root.choose(modelData)
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: cell.current ? kit.accentAt(0.2) : kit.primaryAt(0.04)
                    }
                    Symbol { anchors.centerIn: parent; name: cell.modelData; size: 13 }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: cell.activated() }
                    function activate() { activated() }
                }
            }
        }
    }
}
