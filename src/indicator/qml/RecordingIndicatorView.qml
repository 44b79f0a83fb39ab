import QtQuick

// The capsule: labels stacked above a dark pill whose row depends on the state.
Item {
    id: root
    required property QtObject viewModel
    required property QtObject soundWave
    property bool showsLabels: true

    readonly property string stateName: viewModel.stateName
    readonly property bool recording: stateName === "recording"
    readonly property bool processing: stateName === "processing"
    readonly property bool typing: stateName === "typing"
    readonly property bool prompt: stateName === "prompt"
    readonly property bool notice: stateName === "error"
    readonly property var stackItems: [micLabel, rewriteLabel, modeLabel, levelRow, typingRow, promptRow, noticeRow]
    // The shapes the window keeps when it is masked (no compositor).
    readonly property var maskItems: [micLabel, rewriteLabel, modeLabel, levelRow, typingRow, promptRow, noticeRow,
        cancelButton.bubble, confirmButton.bubble, typingCancel.bubble, sendButton.bubble, closeButton.bubble,
        signInButton.bubble]

    function stackWidth() {
        var w = 0
        for (var i = 0; i < stackItems.length; ++i)
            if (stackItems[i].visible) w = Math.max(w, stackItems[i].implicitWidth)
        return w
    }
    function stackHeight() {
        var h = 0, n = 0
        for (var i = 0; i < stackItems.length; ++i)
            if (stackItems[i].visible) { h += stackItems[i].implicitHeight; ++n }
        return h + Math.max(0, n - 1) * 6
    }
    // Explicit, so the size is right at once, before any layout pass.
    implicitWidth: stackWidth()
    implicitHeight: stackHeight()
    visible: stateName !== "idle"

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        spacing: 6

        MicrophoneLabel {
            id: micLabel
            objectName: "micLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.showsLabels && root.recording && root.viewModel.microphoneName !== ""
            name: root.viewModel.microphoneName
            icon: root.viewModel.isBluetoothMicrophone ? "airpods" : "mic.fill"
            shown: root.viewModel.micLabelVisible
        }
        MicrophoneLabel {
            id: rewriteLabel
            objectName: "rewriteLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.showsLabels && root.viewModel.isRewriteTarget && root.recording
            name: ui.text("改寫選取文字")
            icon: "text.cursor"
        }
        ModeLabel {
            id: modeLabel
            objectName: "modeLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.showsLabels && (root.recording || root.typing)
            name: root.viewModel.modeName !== "" ? root.viewModel.modeName : ui.text("無模式")
            isPlaceholder: root.viewModel.modeName === ""
            isManualOverride: root.viewModel.modeIsManualOverride
            shown: root.viewModel.modeLabelVisible
            onTapped: root.viewModel.tapModeLabel()
        }

        // Recording and processing: cancel, bars or "處理中", confirm.
        Rectangle {
            id: levelRow
            objectName: "levelRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.recording || root.processing
            readonly property real centreTarget: root.viewModel.waveRevealed ? 67 : 0
            implicitWidth: 8 + 20 + 5 + centreTarget + 5 + 20 + 8
            implicitHeight: 30
            width: 8 + 20 + 5 + centre.width + 5 + 20 + 8
            height: 30
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.92)

            ShimmerEffect {
                objectName: "shimmer"
                anchors.fill: parent
                visible: root.processing
                layer.enabled: false
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "transparent"
                border.color: Qt.rgba(1, 1, 1, 0.2)
                border.width: 1.5
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                spacing: 5
                CapsuleButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    icon: "xmark"
                    style: "cancel"
                    tooltip: ui.text("取消")
                    onActivated: root.viewModel.cancel()
                }
                Item {
                    id: centre
                    width: levelRow.centreTarget
                    height: 20
                    Behavior on width { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
                    SoundWaveView {
                        objectName: "waveView"
                        anchors.fill: parent
                        soundWave: root.soundWave
                        visible: root.recording
                        opacity: root.viewModel.waveRevealed ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
                    }
                    Text {
                        objectName: "processingText"
                        anchors.centerIn: parent
                        visible: root.processing && root.viewModel.waveRevealed
                        text: ui.text("處理中")
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                }
                CapsuleButton {
                    id: confirmButton
                    objectName: "confirmButton"
                    icon: "checkmark"
                    style: "confirm"
                    tooltip: ui.text("完成並插入")
                    opacity: root.processing ? 0 : 1
                    enabled: !root.processing
                    Accessible.ignored: root.processing
                    onActivated: root.viewModel.confirm()
                }
            }
            // Earlier dictations still being processed.
            Rectangle {
                objectName: "jobDot"
                width: 4
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.7)
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 1
                opacity: root.recording && root.viewModel.backgroundJobCount > 0 ? 1 : 0
                visible: opacity > 0
                Accessible.ignored: true
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }

        // Silent input: cancel, the text field, send.
        Rectangle {
            id: typingRow
            objectName: "typingRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.typing
            implicitWidth: 8 + 20 + 5 + 240 + 5 + 20 + 8
            implicitHeight: 30
            width: implicitWidth
            height: implicitHeight
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.92)
            border.color: Qt.rgba(1, 1, 1, 0.2)
            border.width: 1.5
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                spacing: 5
                CapsuleButton {
                    id: typingCancel
                    objectName: "typingCancelButton"
                    icon: "xmark"
                    tooltip: ui.text("取消")
                    onActivated: root.viewModel.cancel()
                }
                TypingField {
                    objectName: "typingField"
                    viewModel: root.viewModel
                    active: root.typing
                }
                CapsuleButton {
                    id: sendButton
                    objectName: "sendButton"
                    icon: "arrow.up"
                    style: "confirm"
                    tooltip: ui.text("送出並插入")
                    onActivated: root.viewModel.submitTyping()
                }
            }
        }

        // A prompt: close, its title, and its action.
        Rectangle {
            id: promptRow
            objectName: "promptRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.prompt
            implicitWidth: 8 + 20 + 5 + titleBox.width + 5 + 20 + 8
            implicitHeight: 30
            width: implicitWidth
            height: implicitHeight
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.92)
            border.color: Qt.rgba(1, 1, 1, 0.2)
            border.width: 1.5
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                spacing: 5
                CapsuleButton {
                    id: closeButton
                    objectName: "closeButton"
                    icon: "xmark"
                    tooltip: ui.text("關閉")
                    onActivated: root.viewModel.cancel()
                }
                Item {
                    id: titleBox
                    width: Math.max(67, promptTitle.implicitWidth)
                    height: 20
                    Text {
                        id: promptTitle
                        objectName: "promptTitle"
                        anchors.centerIn: parent
                        text: root.viewModel.promptTitle
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                }
                CapsuleButton {
                    id: signInButton
                    objectName: "signInButton"
                    icon: "checkmark"
                    style: "confirm"
                    // The button does what the prompt's action says.
                    tooltip: root.viewModel.promptActionLabel !== "" ? root.viewModel.promptActionLabel : ui.text("登入")
                    onActivated: root.viewModel.confirm()
                }
            }
        }

        // A notice: a symbol and one line of text; takes no clicks.
        Rectangle {
            id: noticeRow
            objectName: "notice"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.notice
            readonly property bool neutral: root.viewModel.errorIsNeutral
            implicitWidth: noticeContent.implicitWidth + 28
            implicitHeight: noticeContent.implicitHeight + 16
            width: implicitWidth
            height: implicitHeight
            radius: height / 2
            color: neutral ? Qt.rgba(0, 0, 0, 0.92) : Qt.rgba(1, 0, 0, 0.9)
            border.color: Qt.rgba(1, 1, 1, neutral ? 0.2 : 0.15)
            border.width: neutral ? 1.5 : 0.5
            Row {
                id: noticeContent
                anchors.centerIn: parent
                spacing: 6
                Symbol {
                    objectName: "noticeSymbol"
                    name: noticeRow.neutral ? "mic.slash.fill" : "exclamationmark.triangle.fill"
                    size: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "noticeText"
                    text: root.viewModel.stateMessage
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: "white"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 560)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
