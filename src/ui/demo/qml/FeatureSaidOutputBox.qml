import QtQuick
import QtQuick.Layouts
import Murvo.Demo

// What was said beside what gets written. A new output replaces the old one by fading, and
// also rising 6 pt unless motion is reduced; `animate` off swaps at once.
FeatureCard {
    id: root
    objectName: "featureSaidOutputBox"
    property string said: ""
    // Rich text, usually DemoUi.markedText(...)
    property string output: ""
    property bool animate: true
    readonly property bool moves: !DemoUi.reduceMotion

    ColumnLayout {
        width: parent.width
        spacing: 6
        Text {
            text: kit.text("你說", kit.revision)
            font.pixelSize: 11
            font.weight: Font.Bold
            color: root.pal.onboardingFaintInk
        }
        Text {
            objectName: "saidText"
            Layout.fillWidth: true
            text: root.said
            wrapMode: Text.Wrap
            lineHeight: 1.2
            font.pixelSize: 12
            color: root.pal.onboardingMutedInk
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            Layout.preferredHeight: 1
            color: root.pal.onboardingHairline
        }
        Text {
            text: kit.text("寫出來", kit.revision)
            font.pixelSize: 11
            font.weight: Font.Bold
            color: root.pal.onboardingFaintInk
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(current.implicitHeight, leaving.opacity > 0 ? leaving.implicitHeight : 0)
            Text {
                id: leaving
                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                lineHeight: 1.25
                font.pixelSize: 14
                font.weight: Font.Medium
                color: root.pal.onboardingInk
                opacity: 0
            }
            Text {
                id: current
                objectName: "outputText"
                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                lineHeight: 1.25
                font.pixelSize: 14
                font.weight: Font.Medium
                color: root.pal.onboardingInk
                text: root.output
                property string shown: ""
            }
            ParallelAnimation {
                id: swap
                NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 350; easing.type: Easing.OutCubic }
                NumberAnimation { target: leaving; property: "y"; from: 0; to: root.moves ? 6 : 0; duration: 350; easing.type: Easing.OutCubic }
                NumberAnimation { target: current; property: "opacity"; from: 0; to: 1; duration: 350; easing.type: Easing.OutCubic }
                NumberAnimation { target: current; property: "y"; from: root.moves ? 6 : 0; to: 0; duration: 350; easing.type: Easing.OutCubic }
            }
        }
    }
    // Outputs set while the box is being made (a scene seeding its state) never animate.
    property bool ready: false
    onOutputChanged: {
        if (ready && current.shown !== output && animate) {
            leaving.text = current.shown
            swap.restart()
        }
        current.shown = output
    }
    Component.onCompleted: {
        current.shown = output
        Qt.callLater(() => ready = true)
    }
}
