import QtQuick
import QtQuick.Layouts
import Murvo.Demo

// One feature at a time: its header and its scene in a 376 × 420 column, top-aligned.
// `initiallyApplied` only seeds a scene when it is made; a scene on screen keeps its state.
Item {
    id: root
    objectName: "featureDemonstrationHost"
    // "dictionary", "mode" or "screenContext"
    property string feature: "dictionary"
    // "claude", "cursor", "codex" or "other"; only the mode scene speaks of it.
    property string tool: "claude"
    property bool initiallyApplied: false
    property bool dark: kit.dark
    readonly property alias scene: loader.item

    implicitWidth: 376
    implicitHeight: 420
    width: 376
    height: 420

    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        FeatureDemoHeader {
            Layout.fillWidth: true
            feature: root.feature
            dark: root.dark
        }
        Loader {
            id: loader
            objectName: "featureSceneLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.feature === "mode" ? modeScene
                           : root.feature === "screenContext" ? screenScene : dictionaryScene
        }
    }
    Component {
        id: dictionaryScene
        DictionaryScene { dark: root.dark; initiallyApplied: root.initiallyApplied }
    }
    Component {
        id: modeScene
        ModeScene { dark: root.dark; tool: root.tool; initiallyApplied: root.initiallyApplied }
    }
    Component {
        id: screenScene
        ScreenContextScene { dark: root.dark; initiallyApplied: root.initiallyApplied }
    }
}
