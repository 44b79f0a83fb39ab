import QtQuick
import "qrc:/Murvo/Kit/qml"

// Fourth step: three features as tabs, with a demonstration of the chosen one.
Item {
    id: page
    property QtObject colors: OnboardingColors { dark: kit.dark }
    property var host
    property var step

    Column {
        id: lead
        width: 340
        StageHeader {
            colors: page.colors
            eyebrow: kit.text("更懂你的工作", kit.revision)
            title: kit.text("讓 Murvo Voice，\n更懂你的工作。", kit.revision)
            subtitle: kit.text("點一下，看見你的文字可以怎麼變。", kit.revision)
        }
        Item { width: 1; height: 26 }
        ActionCard {
            colors: page.colors
            Column {
                width: parent.width
                spacing: 2
                Repeater {
                    model: page.step ? page.step.tabs : []
                    ChoiceRow {
                        required property var modelData
                        required property int index
                        objectName: "featureTab"
                        colors: page.colors
                        height: 36
                        title: kit.text(modelData.title, kit.revision)
                        detail: kit.text(modelData.detail, kit.revision)
                        symbol: modelData.symbol
                        selected: page.step ? page.step.selected === index : false
                        onPicked: page.step.selected = index
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: page.colors.hairline }
            Text {
                objectName: "featureExplanation"
                width: 292; height: 54
                textFormat: Text.StyledText
                text: page.step ? "<b><font color='" + page.colors.ink + "'>" + kit.text(page.step.headline, kit.revision)
                                  + "</font></b>" + kit.text(page.step.body, kit.revision) : ""
                color: page.colors.mutedInk
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 3
            }
            Item {
                width: parent.width
                height: 30
                Row {
                    spacing: 6
                    anchors.verticalCenter: parent.verticalCenter
                    Symbol { visible: page.step && page.step.feature !== "screenContext"; name: "sidebar.left"; size: 11; tint: page.colors.grayInk; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "featureHint"
                        text: page.step ? kit.text(page.step.hint, kit.revision) : ""
                        color: page.colors.grayInk
                        font.pixelSize: 11
                        font.weight: page.step && page.step.feature === "screenContext" ? Font.Medium : Font.Normal
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Row {
                    objectName: "screenContextEnabledLabel"
                    visible: page.step ? page.step.feature === "screenContext" && page.step.screenContextActive : false
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Symbol { name: "checkmark.circle.fill"; size: 12; tint: page.colors.green; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: kit.text("已啟用", kit.revision); color: page.colors.green; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                }
                OnboardingButton {
                    objectName: "screenContextButton"
                    visible: page.step ? page.step.feature === "screenContext" && !page.step.screenContextActive : false
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    colors: page.colors
                    emphasis: "neutral"
                    radius: 8
                    height: 28
                    hPadding: 12
                    fontSize: 11
                    fontWeight: Font.Medium
                    title: kit.text("設定畫面輔助", kit.revision)
                    onClicked: page.step.setUpScreenContext()
                }
            }
            OnboardingButton {
                objectName: "continueButton"
                colors: page.colors
                width: 292; height: 40
                title: kit.text("繼續", kit.revision)
                onClicked: page.step.continueTapped()
            }
        }
    }
    StagePanel {
        colors: page.colors
        x: 380; width: 404; height: 528
        Loader {
            objectName: "featureDemoLoader"
            x: 24; y: 24; width: parent.width - 48; height: parent.height - 48
            source: "qrc:/Murvo/Demo/qml/FeatureDemonstrationHost.qml"
            onLoaded: {
                const inputs = {
                    feature: function() { return page.step ? page.step.feature : "dictionary" },
                    tool: function() { return page.host ? page.host.tool : "claude" },
                    initiallyApplied: function() { return false }
                }
                for (const name in inputs)
                    if (name in item) item[name] = Qt.binding(inputs[name])
            }
        }
    }

    // Back from the system's settings: read the screen-recording grant again.
    Connections {
        target: Qt.application
        function onStateChanged() { if (Qt.application.state === Qt.ApplicationActive && page.step) page.step.applicationActivated() }
    }
}
