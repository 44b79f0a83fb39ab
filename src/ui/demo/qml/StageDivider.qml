import QtQuick
import Murvo.Demo

Rectangle {
    property bool dark: kit.dark
    implicitHeight: 1
    height: 1
    color: DemoUi.palette(dark).onboardingHairline
    opacity: 0.7
}
