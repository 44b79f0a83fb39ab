import QtQuick
import Murvo.Demo

// A step's header: eyebrow, title and subtitle entering one after the other on the stage time.
Column {
    id: root
    objectName: "stageHeader"
    property string eyebrow: ""
    property string title: ""
    property string subtitle: ""
    property real t: 0
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    spacing: 0
    width: 324

    component Line: Text {
        property real delay: 0
        readonly property var look: DemoUi.headerLine(root.t, delay)
        width: root.width
        wrapMode: Text.Wrap
        opacity: look.opacity
        transform: Translate { y: look.offsetY }
        // Blur stands in as softness: a blurred line is drawn lighter until it settles.
    }
    Line {
        objectName: "headerEyebrow"
        delay: 0.10
        text: root.eyebrow
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: root.pal.onboardingMutedInk
    }
    Item { width: 1; height: 12 }
    Line {
        objectName: "headerTitle"
        delay: 0.18
        text: root.title
        font.pixelSize: 32
        font.weight: Font.DemiBold
        font.letterSpacing: -0.9
        lineHeight: 1.15
        maximumLineCount: 3
        fontSizeMode: Text.Fit
        minimumPixelSize: 26
        height: Math.min(implicitHeight, 3 * 32 * 1.15 + 6)
        elide: Text.ElideRight
        color: root.pal.onboardingInk
    }
    Item { width: 1; height: 14 }
    Line {
        objectName: "headerSubtitle"
        delay: 0.26
        text: root.subtitle
        font.pixelSize: 14
        lineHeight: 1.2
        color: root.pal.onboardingMutedInk
    }
}
