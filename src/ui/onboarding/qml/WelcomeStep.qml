import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import "qrc:/Murvo/Demo/qml"
import Murvo.Demo

// First step: pick the AI tool the later steps speak of.
Item {
    id: page
    property QtObject colors: OnboardingColors { dark: kit.dark }
    property var host
    property var step
    readonly property var tools: [
        { key: "claude", title: "Claude", name: "Claude" },
        { key: "cursor", title: "Cursor", name: "Cursor" },
        { key: "codex", title: "Codex", name: "Codex" },
        { key: "other", title: kit.text("我用其他工具", kit.revision), name: kit.text("你的工具", kit.revision) }
    ]
    readonly property var chosen: {
        for (let i = 0; i < tools.length; ++i) if (host && tools[i].key === host.tool) return tools[i]
        return tools[0]
    }
    anchors.fill: parent

    function primaryAction() { host.advance() }
    function moveChoice(by) {
        let at = 0
        for (let i = 0; i < tools.length; ++i) if (tools[i].key === chosen.key) at = i
        host.tool = tools[Math.max(0, Math.min(tools.length - 1, at + by))].key
    }

    // The step's entrance: the header lines and the panel come in on this clock.
    StageClock { id: stageClock }

    OnboardingStageLayout {
        lead: Column {
            width: 324
            OnboardingStageHeader {
                t: stageClock.t
                eyebrow: kit.text("開始設定", kit.revision)
                title: kit.text("你在哪裡，\n把想法做出來？", kit.revision)
                subtitle: kit.text("選一個你常用的工具，我們一起走過第一次。", kit.revision)
            }
            Item { width: 1; height: 26 }
            OnboardingActionCard {
                Column {
                    id: toolRows
                    Layout.fillWidth: true
                    spacing: 2
                    Repeater {
                        model: page.tools
                        StageChoiceRow {
                            id: toolRow
                            required property var modelData
                            objectName: "toolRow"
                            width: toolRows.width
                            title: modelData.title
                            selected: page.host ? page.host.tool === modelData.key : false
                            leading: Component { OnboardingToolIcon { tool: toolRow.modelData.key; size: 24 } }
                            onClicked: page.host.tool = modelData.key
                        }
                    }
                }
                StageDivider { Layout.fillWidth: true }
                Text {
                    Layout.fillWidth: true
                    text: kit.text("Murvo Voice 跟著你的游標，在不同 App 都能用。", kit.revision)
                    color: page.colors.grayInk
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                StagePrimaryButton {
                    objectName: "continueButton"
                    title: kit.textWith("用 %1 開始", page.chosen.name, kit.revision)
                    onClicked: page.host.advance()
                }
            }
        }
        stage: OnboardingStagePanel {
            appear: DemoUi.easeOutCubic(Math.min(1, stageClock.t / 0.5))
            contentPadding: 28
            Loader {
                id: stageDemonstration
                objectName: "stageDemonstration"
                anchors.fill: parent
                Component.onCompleted: setSource("qrc:/Murvo/Demo/qml/PromptDemonstration.qml", {"scriptName": "portfolioPrompt"})
                Binding {
                    target: stageDemonstration.item
                    property: "tool"
                    value: page.host ? page.host.tool : "claude"
                    when: stageDemonstration.item !== null
                }
            }
        }
    }
}
