import QtQuick
import QtQuick.Window

// A line one device pixel high.
Rectangle {
    height: kit.hairline(Screen.devicePixelRatio)
}
