import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import "qrc:/Murvo/Demo/qml"
import Murvo.Demo

// Fourth step: three features as tabs, with a demonstration of the chosen one.
Item {
    id: page
    property QtObject colors: OnboardingColors { dark: kit.dark }
    property var host
    property var step

    anchors.fill: parent

    function primaryAction() { if (step) step.continueTapped() }
    function moveChoice(by) {
        if (step && step.tabs.length > 0) step.selected = Math.max(0, Math.min(step.tabs.length - 1, step.selected + by))
    }

    // The step's entrance: the header lines and the panel come in on this clock.
    StageClock { id: stageClock }

    OnboardingStageLayout {
    lead: Column {
        id: lead
        width: 324
        OnboardingStageHeader {
            t: stageClock.t
            eyebrow: kit.text("更懂你的工作", kit.revision)
            title: kit.text("讓 Murvo Voice，\n更懂你的工作。", kit.revision)
            subtitle: kit.text("點一下，看見你的文字可以怎麼變。", kit.revision)
        }
        Item { width: 1; height: 26 }
        OnboardingActionCard {
            Column {
                id: tabRows
                Layout.fillWidth: true
                spacing: 2
                Repeater {
                    model: page.step ? page.step.tabs : []
                    StageChoiceRow {
                        id: tabRow
                        required property var modelData
                        required property int index
                        objectName: "featureTab"
                        width: tabRows.width
                        height: 36
                        title: kit.text(modelData.title, kit.revision)
                        detail: kit.text(modelData.detail, kit.revision)
                        leading: Component {
                            Symbol { name: tabRow.modelData.symbol; size: 13; tint: tabRow.selected ? page.colors.accent : page.colors.grayInk }
                        }
                        selected: page.step ? page.step.selected === index : false
                        onClicked: page.step.selected = index
                    }
                }
            }
            StageDivider { Layout.fillWidth: true }
            Text {
                objectName: "featureExplanation"
                Layout.fillWidth: true
                Layout.preferredHeight: 54
                textFormat: Text.StyledText
                // A sentence in a language written with spaces needs one after the bold headline.
                readonly property string headline: page.step ? kit.text(page.step.headline, kit.revision) : ""
                text: page.step ? "<b><font color='" + page.colors.ink + "'>" + headline + "</font></b>"
                                  + (/[\x21-\x7e]$/.test(headline) ? " " : "") + kit.text(page.step.body, kit.revision) : ""
                color: page.colors.mutedInk
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 3
                fontSizeMode: Text.Fit
                minimumPixelSize: 10
                elide: Text.ElideRight
            }
            Item {
                id: hintRow
                Layout.fillWidth: true
                // Two lines in a long language: the hint wraps inside the card, beside the button.
                readonly property real trailing: contextButton.visible ? contextButton.width + 8
                                                 : contextEnabled.visible ? contextEnabled.width + 8 : 0
                Layout.preferredHeight: Math.max(30, hintText.implicitHeight + 4)
                Row {
                    spacing: 6
                    anchors.verticalCenter: parent.verticalCenter
                    Symbol { id: hintSymbol; visible: page.step && page.step.feature !== "screenContext"; name: "sidebar.left"; size: 11; tint: page.colors.grayInk; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        id: hintText
                        objectName: "featureHint"
                        width: hintRow.width - hintRow.trailing - (hintSymbol.visible ? hintSymbol.width + 6 : 0)
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        text: page.step ? kit.text(page.step.hint, kit.revision) : ""
                        color: page.colors.grayInk
                        font.pixelSize: 11
                        font.weight: page.step && page.step.feature === "screenContext" ? Font.Medium : Font.Normal
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Row {
                    id: contextEnabled
                    objectName: "screenContextEnabledLabel"
                    visible: page.step ? page.step.feature === "screenContext" && page.step.screenContextActive : false
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Symbol { name: "checkmark.circle.fill"; size: 12; tint: page.colors.green; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: kit.text("已啟用", kit.revision); color: page.colors.green; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                }
                DemoButton {
                    id: contextButton
                    objectName: "screenContextButton"
                    visible: page.step ? page.step.feature === "screenContext" && !page.step.screenContextActive : false
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    primary: false
                    cornerRadius: 8
                    height: 28
                    horizontalPadding: 12
                    fontSize: 11
                    fontWeight: Font.Medium
                    title: kit.text("設定畫面輔助", kit.revision)
                    onClicked: page.step.setUpScreenContext()
                }
            }
            StagePrimaryButton {
                objectName: "continueButton"
                title: kit.text("繼續", kit.revision)
                onClicked: page.step.continueTapped()
            }
        }
    }
    stage: OnboardingStagePanel {
        appear: DemoUi.easeOutCubic(Math.min(1, stageClock.t / 0.5))
        contentPadding: 24
        Loader {
            objectName: "featureDemoLoader"
            anchors.fill: parent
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
    }

    // Back from the system's settings: read the screen-recording grant again.
    Connections {
        target: Qt.application
        function onStateChanged() { if (Qt.application.state === Qt.ApplicationActive && page.step) page.step.applicationActivated() }
    }
}
