import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import "qrc:/Murvo/Demo/qml"
import "qrc:/Murvo/Settings/qml"
import Murvo.Demo

// Last step: grant Accessibility, then press the dictation hotkey once.
Item {
    id: page
    property QtObject colors: OnboardingColors { dark: kit.dark }
    property var host
    property var step
    readonly property string phase: step ? step.phase : "needsPermission"
    readonly property string shortcutName: step ? step.shortcutName : ""
    readonly property var recorder: step ? step.recorder : null
    function named(text) { return text.indexOf("%1") >= 0 ? kit.textWith(text, shortcutName, kit.revision) : kit.text(text, kit.revision) }

    anchors.fill: parent

    function primaryAction() {
        if (!step || step.isPreview || phase === "recordingShortcut") return
        if (phase === "needsPermission") step.openAccessibilitySettings()
        else if (host && !host.isGated) host.advance()
    }

    // The step's entrance runs on one clock; the demonstration's listening capsule loops on another.
    StageClock { id: stageClock }
    StageClock { id: demoClock; loops: true }

    OnboardingStageLayout {
    lead: Column {
        id: lead
        width: 324
        OnboardingStageHeader {
            t: stageClock.t
            eyebrow: page.step ? kit.text(page.step.eyebrow, kit.revision) : ""
            title: page.step ? page.named(page.step.title) : ""
            subtitle: page.step ? page.named(page.step.subtitle) : ""
        }
        Item { width: 1; height: 26 }
        OnboardingActionCard {
            // Before the permission: one way on.
            StagePrimaryButton {
                objectName: "permissionButton"
                visible: page.phase === "needsPermission"
                title: kit.text("開啟輔助使用介面", kit.revision)
                enabled: !(page.step && page.step.isPreview)
                onClicked: page.step.openAccessibilitySettings()
            }
            Text {
                visible: page.phase === "needsPermission"
                Layout.fillWidth: true
                text: kit.text("按下按鈕會開啟桌面的輔助使用介面，開啟後會自動進到下一步。", kit.revision)
                color: page.colors.grayInk
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Row {
                visible: page.phase !== "needsPermission"
                spacing: 8
                Symbol { name: "checkmark.circle.fill"; size: 16; tint: page.colors.green; anchors.verticalCenter: parent.verticalCenter }
                Text { text: kit.text("輔助使用已開啟", kit.revision); color: page.colors.mutedInk; font.pixelSize: 12; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            }
            StageDivider { visible: page.phase !== "needsPermission"; Layout.fillWidth: true }
            Row {
                objectName: "detectedRow"
                visible: page.phase === "detected"
                spacing: 8
                Symbol { name: "checkmark.circle.fill"; size: 16; tint: page.colors.green; anchors.verticalCenter: parent.verticalCenter }
                Text { text: kit.text("快捷鍵正常", kit.revision); color: page.colors.green; font.pixelSize: 12; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                objectName: "waitingRow"
                visible: page.phase === "waiting"
                spacing: 8
                Rectangle {
                    width: 15; height: 15; radius: 7.5; color: page.colors.blueWash
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle { anchors.centerIn: parent; width: 7; height: 7; radius: 3.5; color: page.colors.accent }
                }
                Text { text: kit.text("等待按鍵⋯", kit.revision); color: page.colors.accent; font.pixelSize: 12; font.weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
            }
            Column {
                objectName: "fnHelp"
                visible: page.phase === "waiting" && page.step && page.step.showsFnHelp
                Layout.fillWidth: true
                spacing: 14
                Column {
                    width: parent.width
                    spacing: 4
                    Text { text: kit.text("按了 Fn 沒反應？", kit.revision); color: page.colors.ink; font.pixelSize: 12; font.weight: Font.DemiBold }
                    Text {
                        width: parent.width
                        text: kit.text("Fn 鍵由鍵盤自己處理，不會傳給電腦，換一個快捷鍵就能用。", kit.revision)
                        color: page.colors.grayInk; font.pixelSize: 12; wrapMode: Text.Wrap
                    }
                }
                Row {
                    spacing: 16
                    enabled: !(page.step && page.step.isPreview)
                    StagePrimaryButton {
                        objectName: "newShortcutButton"
                        buttonWidth: 138
                        title: kit.text("換一個快捷鍵", kit.revision)
                        onClicked: page.step.requestNewShortcut()
                    }
                    StagePrimaryButton {
                        objectName: "rightCommandButton"
                        buttonWidth: 138
                        primary: false
                        title: kit.text("改用右邊 Ctrl", kit.revision)
                        onClicked: page.step.useRightCommand()
                    }
                }
            }
            // The settings page's recorder: a refused, conflicting or media key says why.
            HotkeyRecorderView {
                id: recorderView
                objectName: "recorderRow"
                visible: page.phase !== "needsPermission"
                Layout.fillWidth: true
                showsLabel: false
                recorder: page.recorder
                enabled: !(page.step && page.step.isPreview)
            }
            Text {
                visible: page.phase !== "needsPermission" && page.phase !== "recordingShortcut"
                text: kit.text("點一下可更換。", kit.revision)
                color: page.colors.grayInk
                font.pixelSize: 11
                font.weight: Font.Medium
            }
            StagePrimaryButton {
                objectName: "continueButton"
                visible: page.phase !== "needsPermission"
                primary: page.phase === "detected"
                isEnabled: page.host ? !page.host.isGated : false
                title: page.step ? kit.text(page.step.continueTitle, kit.revision) : ""
                onClicked: page.host.advance()
            }
        }
    }
    stage: OnboardingStagePanel {
        appear: DemoUi.easeOutCubic(Math.min(1, stageClock.t / 0.5))
        contentPadding: 28
        Loader {
            objectName: "hotkeyDemoLoader"
            anchors.fill: parent
            source: "qrc:/Murvo/Demo/qml/HotkeyDemonstration.qml"
            onLoaded: {
                const inputs = {
                    shortcutName: function() { return page.shortcutName },
                    tool: function() { return page.host ? page.host.tool : "claude" },
                    resultText: function() { return page.host ? page.host.practiceResultText : "" },
                    phase: function() { return page.phase },
                    t: function() { return demoClock.t }
                }
                for (const name in inputs)
                    if (name in item) item[name] = Qt.binding(inputs[name])
            }
        }
    }
    }

    // The step lives while it is shown; the recorder stops when the page goes.
    Component.onDestruction: if (page.recorder) page.recorder.viewDisappeared()
}
