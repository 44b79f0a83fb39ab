import QtQuick
import "qrc:/Murvo/Kit/qml"

// The onboarding window's content: a header (back, wordmark, step title with five marks,
// skip) over the current step. Every decision is the model's (OnboardingViewModel).
Item {
    id: root
    property var model
    anchors.fill: parent

    // The keyboard walks the steps too: Return is the step's main button, Up and Down move
    // through the step's choices, Escape goes back.
    focus: true
    function stepPage() { return root.model && root.model.interactive ? stepLoader.item : null }
    Keys.onReturnPressed: { const page = stepPage(); if (page && page.primaryAction) page.primaryAction() }
    Keys.onEnterPressed: { const page = stepPage(); if (page && page.primaryAction) page.primaryAction() }
    Keys.onUpPressed: { const page = stepPage(); if (page && page.moveChoice) page.moveChoice(-1) }
    Keys.onDownPressed: { const page = stepPage(); if (page && page.moveChoice) page.moveChoice(1) }
    Keys.onEscapePressed: if (root.model && root.model.interactive && root.model.canGoBack) root.model.goBack()

    readonly property bool reduceMotion: model ? model.reduceMotion : false
    OnboardingColors { id: onboardingColors; dark: kit.dark }

    Rectangle { anchors.fill: parent; color: onboardingColors.backdrop }
    // The shared backdrop picture, when the demonstrations are built in.
    Loader {
        objectName: "backdropLoader"
        anchors.fill: parent
        source: "qrc:/Murvo/Demo/qml/OnboardingBackdrop.qml"
    }

    // The host learns when its content is on screen and when it goes.
    property var shownModel: null
    onModelChanged: {
        if (shownModel) shownModel.disappeared()
        shownModel = model
        if (model) { model.prepareEngine(root); model.appeared() }
    }
    Component.onCompleted: if (model && !shownModel) { shownModel = model; model.prepareEngine(root); model.appeared() }
    Component.onDestruction: if (shownModel) shownModel.disappeared()

    Column {
        id: body
        width: 784
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        spacing: 0
        enabled: root.model ? root.model.interactive : false

        Item {
            id: header
            objectName: "header"
            width: 784
            height: 32

            PressableItem {
                id: backButton
                objectName: "backButton"
                width: 32; height: 32
                readonly property bool shown: root.model ? root.model.canGoBack : false
                opacity: shown ? 1 : 0
                enabled: shown
                focusRadius: 16
                signal clicked()
                onActivated: clicked()
                onClicked: root.model.goBack()
                Symbol { anchors.centerIn: parent; name: "chevron.left"; size: 12; tint: onboardingColors.grayInk }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: backButton.activated() }
                accessibleName: kit.text("返回", kit.revision)
            }
            Row {
                spacing: 6
                x: 44
                anchors.verticalCenter: parent.verticalCenter
                ProductWordmark { markHeight: 19; color: onboardingColors.ink }
                Rectangle {
                    objectName: "trackBadge"
                    visible: root.model ? root.model.badge !== "" : false
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 10; height: 16; radius: 8
                    color: onboardingColors.blueWash
                    Text { id: badgeText; anchors.centerIn: parent; text: root.model ? root.model.badge : ""; color: onboardingColors.accent; font.pixelSize: 9; font.weight: Font.Bold }
                }
            }
            Row {
                id: progress
                spacing: 12
                anchors.right: skipButton.left
                anchors.rightMargin: skipButton.shown ? 12 : -skipButton.width
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "stepTitle"
                    text: root.model ? kit.text(root.model.stepTitle, kit.revision) : ""
                    color: onboardingColors.grayInk
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                Row {
                    spacing: 4
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: root.model ? root.model.stepCount : 0
                        Rectangle {
                            objectName: "progressMark"
                            readonly property int current: root.model ? root.model.stepIndex : 0
                            readonly property string place: index < current ? "passed" : index === current ? "current" : "ahead"
                            width: 20; height: 3; radius: 1.5
                            color: place === "ahead" ? onboardingColors.grayInk : onboardingColors.ink
                            opacity: place === "passed" ? 0.45 : place === "ahead" ? 0.3 : 1
                        }
                    }
                }
            }
            PressableItem {
                id: skipButton
                objectName: "skipButton"
                readonly property bool shown: root.model ? root.model.isSkippable : false
                anchors.right: parent.right
                width: skipText.implicitWidth + 16; height: 32
                opacity: shown ? 1 : 0
                enabled: shown
                focusRadius: 6
                accessibleName: skipText.text
                signal clicked()
                onActivated: clicked()
                onClicked: root.model.advance()
                Text {
                    id: skipText
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: kit.text("跳過", kit.revision)
                    color: onboardingColors.grayInk
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: skipButton.activated() }
            }
        }

        Item { width: 1; height: 24 }

        Item {
            id: stepArea
            width: 784
            height: 528
            clip: false
            Loader {
                id: stepLoader
                objectName: "stepLoader"
                width: 784
                height: 528
                source: root.model ? "qrc:/Murvo/Onboarding/qml/" + root.model.stepKey.charAt(0).toUpperCase()
                                     + root.model.stepKey.slice(1) + "Step.qml" : ""
                onLoaded: {
                    item.colors = onboardingColors
                    item.host = root.model
                    item.step = Qt.binding(function() { return root.model ? root.model.stepModel : null })
                    entrance.restart()
                }
                // A new step slides in from the side it comes from and fades in.
                property real slide: 0
                transform: Translate { x: stepLoader.slide }
                ParallelAnimation {
                    id: entrance
                    NumberAnimation { target: stepLoader; property: "opacity"; from: 0; to: 1; duration: root.reduceMotion ? 80 : 160; easing.type: Easing.OutCubic }
                    NumberAnimation {
                        target: stepLoader; property: "slide"
                        from: root.reduceMotion ? 0 : (root.model && root.model.goingForward ? 12 : -12); to: 0
                        duration: root.reduceMotion ? 80 : 160; easing.type: Easing.OutCubic
                    }
                }
            }
        }
    }
}
