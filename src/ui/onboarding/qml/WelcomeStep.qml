import QtQuick
import "qrc:/Murvo/Kit/qml"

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

    Column {
        id: lead
        width: 340
        StageHeader {
            colors: page.colors
            eyebrow: kit.text("開始設定", kit.revision)
            title: kit.text("你在哪裡，\n把想法做出來？", kit.revision)
            subtitle: kit.text("選一個你常用的工具，我們一起走過第一次。", kit.revision)
        }
        Item { width: 1; height: 26 }
        ActionCard {
            colors: page.colors
            Column {
                width: parent.width
                spacing: 2
                Repeater {
                    model: page.tools
                    ChoiceRow {
                        required property var modelData
                        objectName: "toolRow"
                        colors: page.colors
                        title: modelData.title
                        selected: page.host ? page.host.tool === modelData.key : false
                        symbol: modelData.key === "other" ? "macwindow" : ""
                        onPicked: page.host.tool = modelData.key
                        // The tool's mark: its initial on a small rounded square.
                        Rectangle {
                            visible: modelData.key !== "other"
                            anchors.fill: parent
                            radius: 6
                            color: page.colors.primaryFill
                            Text {
                                anchors.centerIn: parent
                                text: modelData.title.charAt(0)
                                color: page.colors.cardFill
                                font.pixelSize: 13
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: page.colors.hairline }
            Text {
                width: parent.width
                text: kit.text("Murvo Voice 跟著你的游標，在不同 App 都能用。", kit.revision)
                color: page.colors.grayInk
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            OnboardingButton {
                objectName: "continueButton"
                colors: page.colors
                width: 292
                height: 40
                title: kit.textWith("用 %1 開始", page.chosen.name, kit.revision)
                onClicked: page.host.advance()
            }
        }
    }
    StagePanel {
        colors: page.colors
        x: 380; width: 404; height: 528
        // The demonstration, once the build has it (a missing one leaves the panel empty).
        Loader {
            id: stageDemonstration
            objectName: "stageDemonstration"
            x: 28; y: 56
            width: 404 - 56; height: 528 - 112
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
