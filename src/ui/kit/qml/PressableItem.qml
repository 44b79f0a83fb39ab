import QtQuick

// A drawn control that acts as a button: the mouse (its own tap handler), the accessibility
// bus's press action, and Space or Return while it has the keyboard focus all activate it. A
// ring shows while it has the keyboard focus.
Item {
    id: pressable
    // What the accessibility bus calls it.
    property string accessibleName
    // The corner radius of the focus ring, to follow the control's own shape.
    property real focusRadius: 6
    // How far the ring stands out of the control: none where a clipping list would cut it.
    property real focusOutset: 3
    signal activated()

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) activated()
    Keys.onSpacePressed: if (enabled) activated()
    Keys.onReturnPressed: if (enabled) activated()
    Keys.onEnterPressed: if (enabled) activated()

    FocusRing { target: pressable; cornerRadius: pressable.focusRadius; outset: pressable.focusOutset }

    // Opens `menu` under the control, as the Menu key does, and gives the focus back to the
    // control when the menu closes without another control taking it.
    function popupMenuBelow(menu) {
        const giveBack = function() {
            menu.closed.disconnect(giveBack)
            Qt.callLater(function() {
                const focused = pressable.Window.activeFocusItem
                if (!focused || !focused.activeFocusOnTab) pressable.forceActiveFocus()
            })
        }
        menu.closed.connect(giveBack)
        menu.popup(pressable, 0, pressable.height)
    }
}
