import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import "qrc:/Murvo/Main/qml"

// The settings page: nine sections in one scrolling column over the page's view model.
Control {
    id: root
    property var model
    readonly property bool active: !!model && visible
    padding: 0
    // Switches, menus and buttons of the page take the accent colour.
    palette.highlight: kit.accent
    palette.dark: kit.accent

    onActiveChanged: {
        if (active) model.pageShown()
        else if (model) model.pageHidden()
    }
    Component.onCompleted: if (active) model.pageShown()
    Component.onDestruction: if (model) model.pageHidden()

    MainPageScroll {
        anchors.fill: parent
        header: PageHeader {
            width: 750
            title: kit.text("設定", kit.revision)
            subtitle: kit.text("調整快捷鍵、麥克風與語音輸入的方式", kit.revision)
        }

        ColumnLayout {
            objectName: "settingsSections"
            width: 750
            spacing: 28
            visible: !!root.model

            // 1. Keys.
            SettingsSection {
                objectName: "shortcutsSection"
                Layout.fillWidth: true
                title: kit.text("按鍵", kit.revision)
                icon: "keyboard"
                SettingsCard {
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: Math.max(52, recorderView.implicitHeight + 20)
                        HotkeyRecorderView {
                            id: recorderView
                            objectName: "hotkeyRecorder"
                            x: 20
                            width: parent.width - 40
                            anchors.verticalCenter: parent.verticalCenter
                            recorder: root.model ? root.model.hotkeyRecorder : null
                            visible: !!recorder
                        }
                    }
                    SettingsDivider { inset: 56 }
                    SettingsRow {
                        icon: "rectangle.stack"
                        title: kit.text("錄音中切換模式快捷鍵", kit.revision)
                        detail: kit.text("搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對", kit.revision)
                        ComboBox {
                            id: modifierPicker
                            objectName: "modifierPicker"
                            readonly property var choices: root.model ? root.model.modifierChoices : []
                            model: (kit.revision, choices.map(c => kit.text(c.label, kit.revision)))
                            currentIndex: root.model ? root.model.modifierIndex : -1
                            implicitContentWidthPolicy: ComboBox.WidestText
                            onActivated: index => root.model.modeSwitchModifier = choices[index].value
                            PointingHand {}
                        }
                    }
                }
            }

            // 2. The secure-input warning, where the desktop can report secure input.
            HotkeyProtectionSection {
                objectName: "hotkeyProtectionSection"
                visible: root.model ? root.model.showsHotkeyProtection : false
                Layout.fillWidth: true
                model: root.model
            }

            // 3. Language and input.
            SettingsSection {
                objectName: "languageInputSection"
                Layout.fillWidth: true
                title: kit.text("語言與輸入", kit.revision)
                icon: "mic"
                SettingsCard {
                    SettingsRow {
                        icon: "globe"
                        title: kit.text("辨識語言", kit.revision)
                        detail: kit.text("影響語音辨識與文字潤飾", kit.revision)
                        ComboBox {
                            id: languagePicker
                            objectName: "languagePicker"
                            readonly property var languages: root.model ? root.model.speechLanguages : []
                            model: languages.map(l => l.name)
                            currentIndex: root.model ? root.model.speechLanguageIndex : -1
                            // As wide as its widest name in Latin, Greek or Cyrillic letters, the
                            // longest ones. Measuring every name would lay out some sixty names in a
                            // dozen scripts and load a fallback font for each, which the program
                            // then keeps after the window closes; the names in other scripts are
                            // short words.
                            readonly property real widestName: languages.reduce(
                                (widest, l) => /^[\u0000-\u052f\u1e00-\u1eff]*$/.test(l.name)
                                               ? Math.max(widest, nameMetrics.advanceWidth(l.name)) : widest, 0)
                            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                                    Math.ceil(widestName) + contentItem.leftPadding
                                                    + contentItem.rightPadding + leftPadding + rightPadding)
                            FontMetrics { id: nameMetrics; font: languagePicker.font }
                            onActivated: index => root.model.selectSpeechLanguage(languages[index].code)
                            PointingHand {}
                        }
                    }
                    SettingsDivider { inset: 56 }
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: micRow.implicitHeight
                        SettingsButtonRow {
                            id: micRow
                            objectName: "microphoneRow"
                            width: parent.width
                            icon: "mic"
                            title: kit.text("麥克風", kit.revision)
                            detail: kit.text("選擇語音輸入使用的麥克風", kit.revision)
                            value: root.model ? (kit.revision, root.model.microphoneLabel) : ""
                            onActivated: root.model.showMicPicker = true
                        }
                    }
                    SettingsDivider { inset: 56 }
                    SettingsToggleRow {
                        objectName: "screenContextRow"
                        icon: "text.viewfinder"
                        title: kit.text("螢幕上下文", kit.revision)
                        detail: kit.text("錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼", kit.revision)
                        value: root.model ? root.model.screenContextEnabled : false
                        changeTo: on => root.model.screenContextEnabled = on
                    }
                    SettingsDivider { inset: 56 }
                    SettingsToggleRow {
                        id: standbyRow
                        objectName: "standbyRow"
                        icon: "ear"
                        title: kit.text("麥克風待命", kit.revision)
                        detail: kit.text("按快捷鍵前的聲音也收得到，第一個字不漏", kit.revision)
                        value: root.model ? root.model.alwaysListening : false
                        changeTo: on => root.model.alwaysListening = on
                        ToolTip.visible: standbyRow.isHovered
                        ToolTip.delay: 800
                        ToolTip.text: kit.text("按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。", kit.revision)
                    }
                    SettingsDivider { inset: 56 }
                    SettingsToggleRow {
                        objectName: "soundEffectsRow"
                        icon: "speaker.wave.2"
                        title: kit.text("提示音效", kit.revision)
                        detail: kit.text("語音輸入開始和結束時播放提示音", kit.revision)
                        value: root.model ? root.model.enableSoundEffects : true
                        changeTo: on => root.model.enableSoundEffects = on
                    }
                }
            }

            // 4. System volume while recording.
            SettingsSection {
                objectName: "systemVolumeSection"
                Layout.fillWidth: true
                title: kit.text("語音輸入時系統音量", kit.revision)
                icon: "speaker.wave.2"
                SettingsCard {
                    Repeater {
                        model: root.model ? root.model.systemVolumeOptions : []
                        ColumnLayout {
                            id: volumeEntry
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0
                            SettingsDivider { inset: 132; visible: volumeEntry.index > 0 }
                            SettingsOptionRow {
                                objectName: "volumeOption"
                                title: kit.text(volumeEntry.modelData.title, kit.revision)
                                detail: kit.text(volumeEntry.modelData.detail, kit.revision)
                                isSelected: root.model.systemVolumeMode === volumeEntry.modelData.value
                                onActivated: root.model.systemVolumeMode = volumeEntry.modelData.value
                                VolumeLevelGlyph {
                                    anchors.centerIn: parent
                                    level: volumeEntry.modelData.level
                                }
                            }
                        }
                    }
                }
            }

            // 5. Appearance.
            SettingsSection {
                objectName: "appearanceSection"
                Layout.fillWidth: true
                title: kit.text("主題", kit.revision)
                icon: "circle.lefthalf.filled"
                SettingsCard {
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: cards.implicitHeight + 40
                        Row {
                            id: cards
                            anchors.centerIn: parent
                            spacing: 20
                            Repeater {
                                model: root.model ? root.model.appearanceModes : []
                                AppearanceCard {
                                    required property string modelData
                                    objectName: "appearanceCard"
                                    mode: modelData
                                    isSelected: root.model.appearanceMode === modelData
                                    onActivated: root.model.appearanceMode = modelData
                                }
                            }
                        }
                    }
                }
            }

            // 6. The recording capsule's labels.
            SettingsSection {
                objectName: "capsuleSection"
                Layout.fillWidth: true
                title: kit.text("錄音膠囊", kit.revision)
                icon: "capsule"
                SettingsCard {
                    SettingsToggleRow {
                        objectName: "micLabelRow"
                        icon: "mic.circle"
                        title: kit.text("常駐顯示麥克風名稱", kit.revision)
                        detail: kit.text("錄音時在膠囊上方常駐顯示目前麥克風", kit.revision)
                        value: root.model ? root.model.showIndicatorMicLabel : false
                        changeTo: on => root.model.showIndicatorMicLabel = on
                    }
                    SettingsDivider { inset: 56 }
                    SettingsToggleRow {
                        objectName: "modeLabelRow"
                        icon: "capsule"
                        title: kit.text("常駐顯示模式名稱", kit.revision)
                        detail: kit.text("錄音時在膠囊上方常駐顯示目前模式，可點擊切換", kit.revision)
                        value: root.model ? root.model.showIndicatorModeLabel : true
                        changeTo: on => root.model.showIndicatorModeLabel = on
                    }
                }
            }

            // 7. System.
            SettingsSection {
                objectName: "systemSection"
                Layout.fillWidth: true
                title: kit.text("系統", kit.revision)
                icon: "gearshape"
                SettingsCard {
                    SettingsToggleRow {
                        objectName: "launchAtLoginRow"
                        icon: "power"
                        title: kit.text("登入時啟動", kit.revision)
                        detail: kit.text("開機後自動在背景啟動 Murvo Voice", kit.revision)
                        value: root.model ? root.model.launchAtLoginEnabled : false
                        changeTo: on => root.model.setLaunchAtLogin(on)
                    }
                    // No "show in Dock" row: this desktop has no dock to leave; the program
                    // lives in the tray and its windows list themselves in the task bar.
                    SettingsDivider { inset: 56 }
                    SettingsUsagePingRow { model: root.model }
                }
            }

            // 8. History.
            SettingsSection {
                objectName: "historySection"
                Layout.fillWidth: true
                title: kit.text("歷史紀錄", kit.revision)
                icon: "clock.arrow.circlepath"
                SettingsCard {
                    SettingsToggleRow {
                        objectName: "saveAudioRow"
                        icon: "waveform"
                        title: kit.text("保存錄音到歷史紀錄", kit.revision)
                        detail: kit.text("可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB", kit.revision)
                        value: root.model ? root.model.saveAudioRecording : true
                        changeTo: on => root.model.saveAudioRecording = on
                    }
                    SettingsDivider { inset: 56 }
                    SettingsRow {
                        icon: "clock.arrow.circlepath"
                        title: kit.text("歷史紀錄保留", kit.revision)
                        detail: kit.text("超過期限的紀錄與錄音檔將在啟動時自動刪除", kit.revision)
                        ComboBox {
                            objectName: "retentionPicker"
                            readonly property var choices: root.model ? root.model.retentionChoices : []
                            model: choices.map(days => kit.textWith("%1 天", String(days), kit.revision))
                            currentIndex: root.model ? root.model.retentionIndex : -1
                            implicitContentWidthPolicy: ComboBox.WidestText
                            onActivated: index => root.model.retentionDays = choices[index]
                            PointingHand {}
                        }
                    }
                }
            }

            // 9. Permissions.
            SettingsSection {
                objectName: "permissionsSection"
                Layout.fillWidth: true
                title: kit.text("權限", kit.revision)
                icon: "checkmark.shield"
                SettingsCard {
                    PermissionRow {
                        objectName: "micPermissionRow"
                        icon: "mic"
                        title: kit.text("麥克風", kit.revision)
                        granted: root.model ? root.model.micPermissionGranted : false
                        // Nothing here asks for a microphone: the sound settings are where one is found.
                        buttonText: root.model && root.model.micOpensSoundSettings ? kit.text("開啟音效設定", kit.revision)
                                                                                   : kit.text("授予權限", kit.revision)
                        onRequested: root.model.requestMicrophonePermission()
                    }
                    SettingsDivider { inset: 56 }
                    PermissionRow {
                        objectName: "accessibilityPermissionRow"
                        icon: "accessibility"
                        title: kit.text("輔助使用（文字插入）", kit.revision)
                        granted: root.model ? root.model.accessibilityGranted : false
                        onRequested: root.model.requestAccessibilityPermission()
                    }
                    SettingsDivider { inset: 56 }
                    PermissionRow {
                        objectName: "screenPermissionRow"
                        icon: "rectangle.dashed.badge.record"
                        title: kit.text("螢幕錄製（螢幕上下文）", kit.revision)
                        granted: root.model ? root.model.screenRecordingGranted : false
                        onRequested: root.model.requestScreenRecordingPermission()
                    }
                }
            }

            // 10. Diagnostics.
            DiagnosticsSection {
                Layout.fillWidth: true
                model: root.model
            }
        }
    }

    // The microphone picker over the page. It stays open across choices; the sheet exists only
    // while shown, so the level preview runs only then.
    Popup {
        id: micSheet
        objectName: "microphoneSheet"
        modal: true
        anchors.centerIn: Overlay.overlay
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: if (root.model) root.model.showMicPicker = false
        background: Rectangle { radius: 12; color: kit.pageBackground; border.color: kit.primaryAt(0.12) }
        contentItem: Loader {
            active: micSheet.visible
            sourceComponent: MicrophonePickerSheet {
                model: root.model && root.model.microphone ? root.model.microphone.picker : null
                onDismissed: micSheet.close()
            }
        }
    }
    // A press anywhere else on the page ends a running shortcut recording.
    Item {
        anchors.fill: parent
        z: 100
        PointHandler {
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onActiveChanged: {
                const recorder = root.model ? root.model.hotkeyRecorder : null
                if (active && recorder && recorder.isRecording && !recorderView.containsScenePoint(point.scenePosition))
                    recorder.mouseClicked()
            }
        }
    }
    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onShowMicPickerChanged() {
            if (root.model.showMicPicker) micSheet.open()
            else micSheet.close()
        }
    }
}
