import QtQuick

// A drawn control that acts as a button: the mouse (its own tap handler), the accessibility
// bus's press action, and Space or Return while it has the keyboard focus all activate it.
Item {
    id: pressable
    // What the accessibility bus calls it.
    property string accessibleName
    signal activated()

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) activated()
    Keys.onSpacePressed: if (enabled) activated()
    Keys.onReturnPressed: if (enabled) activated()
    Keys.onEnterPressed: if (enabled) activated()
}
