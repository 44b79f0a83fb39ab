import QtQuick
import Murvo.Demo

// The opaque backdrop of the onboarding window; its colour follows the appearance. The
// onboarding content goes inside it, filling it.
Rectangle {
    id: root
    objectName: "onboardingBackdrop"
    property bool dark: kit.dark
    default property alias content: holder.data
    color: DemoUi.palette(dark).backdrop

    Item {
        id: holder
        anchors.fill: parent
    }
}
