import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import "qrc:/Murvo/Demo/qml"
import Murvo.Demo

// Third step: one practice dictation, by the button, the capsule or the dictation hotkey.
Item {
    id: page
    property QtObject colors: OnboardingColors { dark: kit.dark }
    property var host
    property var step
    readonly property string practiceState: step ? step.state : "idle"

    // What the embedded capsule's own files look up by name.
    QtObject {
        id: ui
        readonly property bool reduceMotion: page.host ? page.host.reduceMotion : false
        readonly property color accent: Qt.rgba(7 / 255, 153 / 255, 1, 1)
        function text(sourceText) { return kit.text(sourceText, kit.revision) }
    }

    anchors.fill: parent

    function primaryAction() {
        if (!step) return
        if (practiceState === "completed") step.continueTapped()
        else if (step.buttonEnabled) step.primaryAction()
    }

    // The step's entrance: the header lines and the panel come in on this clock.
    StageClock { id: stageClock }

    OnboardingStageLayout {
    lead: Column {
        id: lead
        width: 324
        OnboardingStageHeader {
            t: stageClock.t
            eyebrow: kit.text("說出第一句", kit.revision)
            title: page.step ? kit.text(page.step.title, kit.revision) : ""
            subtitle: kit.text("說說你正在做的東西，或下一個想加的功能。", kit.revision)
        }
        Item { width: 1; height: 30 }
        OnboardingActionCard {
            Text {
                objectName: "practiceStatus"
                Layout.fillWidth: true
                Layout.preferredHeight: 60
                text: {
                    if (!page.step) return ""
                    const lines = page.step.statusLines
                    const out = []
                    for (let i = 0; i < lines.length; ++i)
                        out.push(lines[i].indexOf("%1") >= 0 ? kit.textWith(lines[i], page.step.statusHotkey, kit.revision)
                                                             : kit.text(lines[i], kit.revision))
                    return out.join("\n")
                }
                color: page.colors.mutedInk
                font.pixelSize: 13
                lineHeight: 1.25
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            StagePrimaryButton {
                objectName: "practiceButton"
                visible: page.practiceState !== "completed"
                title: page.step ? kit.text(page.step.buttonTitle, kit.revision) : ""
                symbol: page.step ? page.step.buttonSymbol : ""
                isEnabled: page.step ? page.step.buttonEnabled : false
                onClicked: page.step.primaryAction()
            }
            Row {
                visible: page.practiceState === "completed"
                spacing: 16
                StagePrimaryButton {
                    objectName: "retryButton"
                    buttonWidth: 138
                    primary: false
                    title: kit.text("再試一次", kit.revision)
                    onClicked: page.step.retry()
                }
                StagePrimaryButton {
                    objectName: "continueButton"
                    buttonWidth: 138
                    title: kit.text("繼續", kit.revision)
                    onClicked: page.step.continueTapped()
                }
            }
        }
    }
    // The chosen tool's window: its title bar and greeting, the field the result lands in and
    // the practice's own capsule in its live area.
    stage: OnboardingStagePanel {
        appear: DemoUi.easeOutCubic(Math.min(1, stageClock.t / 0.5))
        contentPadding: 28
        OnboardingDemoWindow {
            id: practiceWindow
            objectName: "practiceWindow"
            anchors.fill: parent
            script: DemoUi.script("toolPrompt", page.host ? page.host.tool : "claude")
            highlight: page.practiceState === "recording"
            composerText: page.step && page.step.composerText !== "" ? page.step.composerText : undefined
            scrollableResult: true
            // The live capsule while recording and processing, the finished one at the end,
            // else the room it takes, so the field does not move.
            liveCapsule: page.practiceState === "completed" ? finishedCapsuleComponent
                         : page.step && page.step.indicator ? capsuleComponent : capsuleRoomComponent
        }
    }
    }

    // The demonstrations' capsule in its finished look, fading in.
    Component {
        id: finishedCapsuleComponent
        StageCapsule {
            objectName: "finishedCapsule"
            t: 0
            polishing: 0
            done: 1
            opacity: 0
            NumberAnimation on opacity { to: 1; duration: ui.reduceMotion ? 0 : 250; easing.type: Easing.OutCubic }
        }
    }
    Component {
        id: capsuleRoomComponent
        Item { objectName: "capsuleRoom"; implicitWidth: 1; implicitHeight: 34 }
    }

    // The dictation capsule itself, over the practice's view model and level bars; a tap on its
    // mode label opens the mode menu under it.
    Component {
        id: capsuleComponent
        Loader {
            id: capsuleSlot
            objectName: "capsuleSlot"
            readonly property var indicator: page.step ? page.step.indicator : null
            readonly property bool menuWanted: indicator ? indicator.menuPresented : false
            onMenuWantedChanged: if (menuWanted) modeMenu.popup(capsuleSlot, 0, capsuleSlot.height + 4); else modeMenu.close()
            Menu {
                id: modeMenu
                objectName: "practiceModeMenu"
                onClosed: if (capsuleSlot.indicator) capsuleSlot.indicator.menuPresented = false
                Instantiator {
                    model: capsuleSlot.indicator ? capsuleSlot.indicator.modeOptions : []
                    delegate: MenuEntry {
                        required property string modelData
                        required property int index
                        objectName: "practiceModeItem"
                        text: kit.text(modelData, kit.revision)
                        checkable: true
                        checked: capsuleSlot.indicator ? capsuleSlot.indicator.selectedMode === index : false
                        onTriggered: capsuleSlot.indicator.selectMode(index)
                    }
                    onObjectAdded: (index, object) => modeMenu.insertItem(index, object)
                    onObjectRemoved: (index, object) => modeMenu.removeItem(object)
                }
            }
            onIndicatorChanged: reload()
            Component.onCompleted: reload()
            function reload() {
                if (!indicator) { source = ""; return }
                setSource("qrc:/Murvo/Indicator/qml/RecordingIndicatorView.qml",
                          { viewModel: indicator.viewModel, soundWave: indicator.soundWave, showsLabels: indicator.showsLabels })
            }
        }
    }
}
