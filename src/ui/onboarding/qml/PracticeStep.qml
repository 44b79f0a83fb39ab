import QtQuick
import "qrc:/Murvo/Kit/qml"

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

    Column {
        id: lead
        width: 340
        StageHeader {
            colors: page.colors
            eyebrow: kit.text("說出第一句", kit.revision)
            title: page.step ? kit.text(page.step.title, kit.revision) : ""
            subtitle: kit.text("說說你正在做的東西，或下一個想加的功能。", kit.revision)
        }
        Item { width: 1; height: 30 }
        ActionCard {
            colors: page.colors
            Text {
                objectName: "practiceStatus"
                width: 292
                height: 60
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
            OnboardingButton {
                objectName: "practiceButton"
                visible: page.practiceState !== "completed"
                colors: page.colors
                width: 292
                height: 40
                title: page.step ? kit.text(page.step.buttonTitle, kit.revision) : ""
                symbol: page.step ? page.step.buttonSymbol : ""
                active: page.step ? page.step.buttonEnabled : false
                onClicked: page.step.primaryAction()
            }
            Row {
                visible: page.practiceState === "completed"
                spacing: 16
                OnboardingButton {
                    objectName: "retryButton"
                    colors: page.colors
                    width: 138; height: 40
                    emphasis: "neutral"
                    title: kit.text("再試一次", kit.revision)
                    onClicked: page.step.retry()
                }
                OnboardingButton {
                    objectName: "continueButton"
                    colors: page.colors
                    width: 138; height: 40
                    title: kit.text("繼續", kit.revision)
                    onClicked: page.step.continueTapped()
                }
            }
        }
    }
    StagePanel {
        colors: page.colors
        x: 380; width: 404; height: 528
        // A plain composer: the result lands in its field.
        Rectangle {
            objectName: "practiceComposer"
            x: 28; y: 56; width: parent.width - 56; height: parent.height - 112
            radius: 14
            color: page.colors.surface
            border.width: page.practiceState === "recording" ? 2 : 1
            border.color: page.practiceState === "recording" ? page.colors.accent : page.colors.hairline
            Flickable {
                x: 16; y: 16; width: parent.width - 32; height: parent.height - 80
                contentHeight: composerText.implicitHeight
                clip: true
                TextEdit {
                    id: composerText
                    objectName: "composerText"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 14
                    color: page.step && page.step.composerText !== "" ? page.colors.ink : page.colors.faintInk
                    text: page.step && page.step.composerText !== "" ? page.step.composerText : kit.text("有什麼想改的？\n直接說。", kit.revision)
                }
            }
            // The dictation capsule itself, over the practice's view model and level bars.
            Loader {
                id: capsuleSlot
                objectName: "capsuleSlot"
                readonly property var indicator: page.step ? page.step.indicator : null
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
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
}
