import QtQuick
import QtQuick.Controls

// The push button every page uses. The controls' own button answers the mouse and Space only:
// its accessibility press action does nothing and Return passes it by. A disabled button
// ignores both, as it ignores the mouse.
Button {
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
}
