import QtQuick
import Murvo.Demo

// The demonstration window playing one of the fixed scripts ("portfolioPrompt", "teamChat",
// "toolPrompt") for the chosen tool, on its own looping stage clock: the stage of the welcome
// and sign-in steps.
Item {
    id: root
    property string scriptName: "portfolioPrompt"
    property string tool: "claude"
    property bool dark: kit.dark

    StageClock { id: stageClock; loops: true }
    OnboardingDemoWindow {
        objectName: "promptDemoWindow"
        anchors.fill: parent
        dark: root.dark
        script: DemoUi.script(root.scriptName, root.tool)
        t: stageClock.t
    }
}
