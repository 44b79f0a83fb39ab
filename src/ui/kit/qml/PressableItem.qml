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
    signal activated()

    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) activated()
    Keys.onSpacePressed: if (enabled) activated()
    Keys.onReturnPressed: if (enabled) activated()
    Keys.onEnterPressed: if (enabled) activated()

    FocusRing { target: pressable; cornerRadius: pressable.focusRadius }
}
