import QtQuick
import "qrc:/Murvo/Kit/qml"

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

    Column {
        id: lead
        width: 340
        StageHeader {
            colors: page.colors
            eyebrow: page.step ? kit.text(page.step.eyebrow, kit.revision) : ""
            title: page.step ? page.named(page.step.title) : ""
            subtitle: page.step ? page.named(page.step.subtitle) : ""
        }
        Item { width: 1; height: 26 }
        ActionCard {
            colors: page.colors
            // Before the permission: one way on.
            OnboardingButton {
                objectName: "permissionButton"
                visible: page.phase === "needsPermission"
                colors: page.colors
                width: 292; height: 40
                title: kit.text("前往系統設定", kit.revision)
                enabled: !(page.step && page.step.isPreview)
                onClicked: page.step.openAccessibilitySettings()
            }
            Text {
                visible: page.phase === "needsPermission"
                width: parent.width
                text: kit.text("打開 Murvo Voice 的開關，回到這裡會自動進到下一步。", kit.revision)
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
            Rectangle { visible: page.phase !== "needsPermission"; width: parent.width; height: 1; color: page.colors.hairline }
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
                width: parent.width
                spacing: 14
                Column {
                    width: parent.width
                    spacing: 4
                    Text { text: kit.text("按了 Fn 沒反應？", kit.revision); color: page.colors.ink; font.pixelSize: 12; font.weight: Font.DemiBold }
                    Text {
                        width: parent.width
                        text: kit.text("有些外接鍵盤的 Fn 鍵不會傳給 Mac，換一個快捷鍵就能用。", kit.revision)
                        color: page.colors.grayInk; font.pixelSize: 12; wrapMode: Text.Wrap
                    }
                }
                Row {
                    spacing: 16
                    enabled: !(page.step && page.step.isPreview)
                    OnboardingButton {
                        objectName: "newShortcutButton"
                        colors: page.colors; width: 138; height: 40
                        title: kit.text("換一個快捷鍵", kit.revision)
                        onClicked: page.step.requestNewShortcut()
                    }
                    OnboardingButton {
                        objectName: "rightCommandButton"
                        colors: page.colors; width: 138; height: 40; emphasis: "neutral"
                        title: kit.text("改用右邊 ⌘", kit.revision)
                        onClicked: page.step.useRightCommand()
                    }
                }
            }
            Row {
                objectName: "recorderRow"
                visible: page.phase !== "needsPermission"
                spacing: 10
                Rectangle {
                    objectName: "recorderField"
                    width: Math.max(96, recorderText.implicitWidth + 24); height: 28; radius: 7
                    color: page.colors.neutralFill
                    border.width: 1
                    border.color: page.phase === "recordingShortcut" ? page.colors.accent : page.colors.neutralBorder
                    enabled: !(page.step && page.step.isPreview)
                    Text {
                        id: recorderText
                        anchors.centerIn: parent
                        text: {
                            if (page.phase !== "recordingShortcut") return page.shortcutName
                            const pending = page.recorder ? page.recorder.pendingDisplay : []
                            return pending.length > 0 ? pending.join("") : kit.text("按下快捷鍵", kit.revision)
                        }
                        color: page.colors.ink
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    signal clicked()
                    onClicked: if (page.recorder) page.recorder.mouseClicked(); else if (page.step) page.step.requestNewShortcut()
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: parent.clicked() }
                }
                Text {
                    visible: page.phase !== "recordingShortcut"
                    text: kit.text("點一下可更換。", kit.revision)
                    color: page.colors.grayInk
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            OnboardingButton {
                objectName: "continueButton"
                visible: page.phase !== "needsPermission"
                colors: page.colors
                width: 292; height: 40
                emphasis: page.phase === "detected" ? "primary" : "neutral"
                active: page.host ? !page.host.isGated : false
                title: page.step ? kit.text(page.step.continueTitle, kit.revision) : ""
                onClicked: page.host.advance()
            }
        }
    }
    StagePanel {
        colors: page.colors
        x: 380; width: 404; height: 528
        Loader {
            objectName: "hotkeyDemoLoader"
            x: 28; y: 32; width: parent.width - 56; height: parent.height - 64
            source: "qrc:/Murvo/Demo/qml/HotkeyDemonstration.qml"
            onLoaded: {
                const inputs = {
                    shortcutName: function() { return page.shortcutName },
                    tool: function() { return page.host ? page.host.tool : "claude" },
                    resultText: function() { return page.host ? page.host.practiceResultText : "" },
                    phase: function() { return page.phase }
                }
                for (const name in inputs)
                    if (name in item) item[name] = Qt.binding(inputs[name])
            }
        }
    }

    // The step lives while it is shown; the recorder stops when the page goes.
    Component.onDestruction: if (page.recorder) page.recorder.viewDisappeared()
}
