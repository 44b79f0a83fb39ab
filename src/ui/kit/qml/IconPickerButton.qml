import QtQuick
import QtQuick.Controls

// The current symbol as a small button; a click opens a grid of the category symbols, and
// choosing one hands its name on and closes the grid. `isPopoverOpen` follows the grid.
Item {
    id: root
    property string currentIcon
    property bool isPopoverOpen: false
    signal selected(string name)
    implicitWidth: 20
    implicitHeight: 20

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
                model: kit.iconPickerSymbols
                Rectangle {
                    required property string modelData
                    objectName: "pickerCell_" + modelData
                    readonly property bool current: modelData === root.currentIcon
                    width: 32
                    height: 32
                    radius: 6
                    color: current ? kit.accentAt(0.2) : kit.primaryAt(0.04)
                    Symbol { anchors.centerIn: parent; name: parent.modelData; size: 13 }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.choose(parent.modelData) }
                    function activate() { root.choose(modelData) }
                }
            }
        }
    }
}
