import QtQuick

// The onboarding window's content: the backdrop, and the onboarding view over it. Either may be
// missing from a build; the window then shows the product's name on its own.
Item {
    id: root
    property url backdrop
    property url content
    property var model

    Loader {
        objectName: "onboardingBackdrop"
        anchors.fill: parent
        source: root.backdrop
    }
    Loader {
        id: view
        objectName: "onboardingView"
        anchors.fill: parent
        // The onboarding answers the keyboard (Return, the arrows) as soon as it shows.
        focus: true
        Component.onCompleted: {
            if (root.content.toString() !== "")
                setSource(root.content, {"model": root.model})
            else
                sourceComponent = placeholder
        }
    }
    Component {
        id: placeholder
        Item {
            Text {
                objectName: "onboardingPlaceholder"
                anchors.centerIn: parent
                text: "Murvo Voice"
                font.pixelSize: 28
                font.bold: true
                color: kit.primary
            }
        }
    }
}
