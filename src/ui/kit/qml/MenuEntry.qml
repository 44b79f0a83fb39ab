import QtQuick
import QtQuick.Controls

// A menu entry that the accessibility bus can choose too (the controls' own entry ignores its
// press action); it triggers and closes the menu as a click does.
MenuItem {
    Accessible.onPressAction: if (enabled) clicked()
}
