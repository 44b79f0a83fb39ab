import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The mode editor: name, spoken and output language, instructions, application and site
// bindings, the enabled and default switches and deletion. Every edit goes straight to the
// mode through `editor` (a ModeEditorModel).
Item {
    id: root
    property var editor
    signal closeClicked()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SheetHeader {
            Layout.fillWidth: true
            // A mode without a name yet is called by the interface's word for a new one.
            title: root.editor ? (root.editor.name !== "" ? root.editor.title : kit.text(root.editor.title, kit.revision)) : ""
            onCloseClicked: root.closeClicked()
        }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            // Brings a control inside the scrolled part fully into view (with room for its focus
            // ring), so the keyboard focus never rests on one hidden under the footer or the header.
            function reveal(item) {
                let inside = item
                while (inside && inside !== content) inside = inside.parent
                if (!inside) return
                const flick = scroll.contentItem
                const margin = 8
                const top = item.mapToItem(flick.contentItem, 0, 0).y - margin
                const bottom = top + item.height + 2 * margin
                let y = flick.contentY
                if (bottom - top > flick.height) {
                    // One taller than the view (long instructions) stays put while any of it
                    // shows, so a click into it does not move the text under the pointer.
                    if (bottom <= y || top >= y + flick.height) y = top
                } else if (bottom > y + flick.height) {
                    y = bottom - flick.height
                } else if (top < y) {
                    y = top
                }
                flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
            }

            ColumnLayout {
                id: content
                x: 20
                width: scroll.availableWidth - 40
                spacing: 24

                Item { Layout.preferredHeight: 0 }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    SheetSection {
                        Layout.fillWidth: true
                        label: kit.text("模式名稱", kit.revision)
                        SheetTextField {
                            objectName: "nameField"
                            Layout.fillWidth: true
                            placeholder: kit.text("輸入名稱…", kit.revision)
                            text: root.editor ? root.editor.name : ""
                            onTextChanged: if (root.editor && root.editor.name !== text) root.editor.name = text
                        }
                    }
                    SheetSection {
                        Layout.fillWidth: true
                        label: kit.text("口說語言", kit.revision)
                        RowLayout {
                            spacing: 12
                            ComboBox {
                                objectName: "speechLanguagePicker"
                                Layout.preferredWidth: 180
                                model: root.editor ? root.editor.languages : []
                                textRole: "name"
                                valueRole: "code"
                                currentIndex: root.editor ? root.editor.speechLanguageIndex : -1
                                enabled: root.editor && !root.editor.followsGlobalLanguage
                                opacity: enabled ? 1 : 0.5
                                onActivated: (index) => root.editor.speechLanguage = root.editor.languages[index].code
                            }
                            LabeledSwitch {
                                objectName: "followGlobalSwitch"
                                text: kit.text("跟隨全域", kit.revision)
                                checked: root.editor ? root.editor.followsGlobalLanguage : true
                                onToggled: root.editor.followsGlobalLanguage = checked
                            }
                        }
                    }
                    SheetSection {
                        Layout.fillWidth: true
                        label: kit.text("輸出語言", kit.revision)
                        RowLayout {
                            spacing: 12
                            ComboBox {
                                objectName: "outputLanguagePicker"
                                Layout.preferredWidth: 180
                                model: root.editor ? root.editor.languages : []
                                textRole: "name"
                                valueRole: "code"
                                currentIndex: root.editor ? root.editor.outputLanguageIndex : -1
                                enabled: root.editor && root.editor.hasOutputLanguage
                                opacity: enabled ? 1 : 0.5
                                onActivated: (index) => root.editor.outputLanguage = root.editor.languages[index].code
                            }
                            LabeledSwitch {
                                objectName: "translateSwitch"
                                text: kit.text("翻譯", kit.revision)
                                checked: root.editor ? root.editor.hasOutputLanguage : false
                                onToggled: root.editor.hasOutputLanguage = checked
                            }
                        }
                    }
                }

                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("自訂指令", kit.revision)
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(120, instructions.implicitHeight)
                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: kit.primaryAt(0.03)
                            border.width: 0.5
                            border.color: kit.primaryAt(0.08)
                        }
                        // The editable area is the whole box (its margin as padding), so a click
                        // anywhere in the box, under the last line too, lands in the text.
                        TextEdit {
                            id: instructions
                            objectName: "instructionsField"
                            anchors.fill: parent
                            padding: 10
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 13
                            color: kit.primary
                            selectByMouse: true
                            activeFocusOnTab: true
                            // Tab moves on as in every other field instead of typing a tab
                            // character into the instructions.
                            Keys.onTabPressed: (event) => moveFocus(!(event.modifiers & Qt.ShiftModifier))
                            Keys.onBacktabPressed: moveFocus(false)
                            function moveFocus(forward) {
                                const next = nextItemInFocusChain(forward)
                                if (next) next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                            }
                            Accessible.role: Accessible.EditableText
                            Accessible.editable: true
                            Accessible.multiLine: true
                            text: root.editor ? root.editor.customInstructions : ""
                            onTextChanged: if (root.editor && root.editor.customInstructions !== text)
                                               root.editor.customInstructions = text
                        }
                    }
                }

                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("App 綁定", kit.revision)
                    Flow {
                        objectName: "appBindings"
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: root.editor ? root.editor.appBindings : []
                            BindingChip {
                                objectName: "appChip"
                                required property var modelData
                                icon: modelData.icon
                                label: modelData.displayName
                                removable: true
                                onRemoveClicked: root.editor.removeAppBinding(modelData.bundleID)
                            }
                        }
                        PressableItem {
                            id: addApp
                            objectName: "addAppButton"
                            width: addAppRow.implicitWidth + 24
                            height: 34
                            focusRadius: 8
                            accessibleName: kit.text("新增 App", kit.revision)
                            onActivated: root.editor.showAppPicker = true
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: kit.primaryAt(0.04)
                                border.width: 1
                                border.color: kit.primaryAt(0.08)
                            }
                            Row {
                                id: addAppRow
                                anchors.centerIn: parent
                                spacing: 6
                                Symbol { name: "plus"; size: 11; tint: kit.secondary; anchors.verticalCenter: parent.verticalCenter }
                                Text { text: kit.text("新增", kit.revision); font.pixelSize: 13; color: kit.secondary }
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: addApp.activated() }
                            AppPickerPopover {
                                id: appPicker
                                objectName: "appPicker"
                                y: addApp.height + 4
                                picker: root.editor ? root.editor.appPicker : null
                                onClosed: {
                                    if (root.editor) root.editor.showAppPicker = false
                                    // As after a menu, the keyboard goes on from the add button
                                    // unless another control took it.
                                    Qt.callLater(function() {
                                        if (!addApp) return
                                        const focused = addApp.Window.activeFocusItem
                                        if (!focused || !focused.activeFocusOnTab) addApp.forceActiveFocus()
                                    })
                                }
                            }
                        }
                    }
                }

                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("URL 綁定", kit.revision)
                    Flow {
                        objectName: "urlBindings"
                        Layout.fillWidth: true
                        visible: root.editor && root.editor.urlPatterns.length > 0
                        spacing: 8
                        Repeater {
                            model: root.editor ? root.editor.urlPatterns : []
                            BindingChip {
                                objectName: "urlChip"
                                required property string modelData
                                systemIcon: "globe"
                                label: modelData
                                removable: true
                                onRemoveClicked: root.editor.removeURLBinding(modelData)
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        SheetTextField {
                            objectName: "urlField"
                            Layout.fillWidth: true
                            placeholder: kit.text("例如 mail.google.com", kit.revision)
                            text: root.editor ? root.editor.newURLPattern : ""
                            onTextChanged: if (root.editor && root.editor.newURLPattern !== text) root.editor.newURLPattern = text
                            onAccepted: root.editor.addURLPattern()
                        }
                        PressableItem {
                            id: addUrl
                            objectName: "addUrlButton"
                            focusRadius: 8
                            accessibleName: kit.text("新增 URL", kit.revision)
                            onActivated: root.editor.addURLPattern()
                            implicitWidth: addUrlText.implicitWidth + 24
                            implicitHeight: addUrlText.implicitHeight + 14
                            Rectangle { anchors.fill: parent; radius: 8; color: kit.primaryAt(0.04) }
                            Text {
                                id: addUrlText
                                anchors.centerIn: parent
                                text: kit.text("新增", kit.revision)
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: kit.primary
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: addUrl.activated() }
                        }
                    }
                }

                // The hint wraps: a long one in a longer language must not widen the editor.
                RowLayout {
                    objectName: "scopeHint"
                    Layout.fillWidth: true
                    visible: root.editor && root.editor.scopeHint !== ""
                    spacing: 6
                    Symbol { name: "info.circle"; size: 10; tint: kit.tertiary; Layout.preferredWidth: 10; Layout.preferredHeight: 10
                             Layout.alignment: Qt.AlignTop; Layout.topMargin: 2 }
                    Text {
                        objectName: "scopeHintText"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: root.editor ? kit.text(root.editor.scopeHint, kit.revision) : ""
                        font.pixelSize: 11
                        color: kit.tertiary
                    }
                }
                Item { Layout.preferredHeight: 0 }
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: kit.primaryAt(0.08) }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            ColumnLayout {
                spacing: 8
                LabeledSwitch {
                    objectName: "enabledSwitch"
                    text: kit.text("啟用", kit.revision)
                    checked: root.editor ? root.editor.isEnabled : true
                    onToggled: root.editor.isEnabled = checked
                }
                LabeledSwitch {
                    objectName: "defaultSwitch"
                    text: kit.text("設為預設模式", kit.revision)
                    checked: root.editor ? root.editor.isDefault : false
                    onToggled: root.editor.isDefault = checked
                }
            }
            Text {
                objectName: "saveError"
                Layout.fillWidth: true
                visible: root.editor && root.editor.saveError !== ""
                text: kit.text("變更尚未儲存", kit.revision)
                font.pixelSize: 11
                color: "#d0453a"
                wrapMode: Text.Wrap
            }
            Item { Layout.fillWidth: true; visible: !(root.editor && root.editor.saveError !== "") }
            PressableItem {
                id: deleteButton
                objectName: "deleteButton"
                accessibleName: kit.text("刪除", kit.revision)
                onActivated: root.editor.showDeleteConfirmation = true
                visible: root.editor && root.editor.showsDeleteButton
                implicitWidth: deleteRow.implicitWidth + 24
                implicitHeight: deleteRow.implicitHeight + 12
                Rectangle { anchors.fill: parent; radius: 6; color: Qt.rgba(1, 0.23, 0.19, 0.08) }
                Row {
                    id: deleteRow
                    anchors.centerIn: parent
                    spacing: 4
                    Symbol { name: "trash"; size: 12; tint: Qt.rgba(1, 0.23, 0.19, 0.8); anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: kit.text("刪除", kit.revision)
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 0.23, 0.19, 0.8)
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: deleteButton.activated() }
            }
        }
    }

    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: scroll.reveal(focusedItem)

    // The popups follow the sheet's flags, which outlive this view; closing one by the
    // platform writes the flag back.
    function syncPopups() {
        if (!root.editor) return
        if (root.editor.showAppPicker !== appPicker.visible) root.editor.showAppPicker ? appPicker.open() : appPicker.close()
        if (root.editor.showDeleteConfirmation !== deleteAlert.visible)
            root.editor.showDeleteConfirmation ? deleteAlert.open() : deleteAlert.close()
    }
    onEditorChanged: syncPopups()
    Component.onCompleted: syncPopups()
    Connections {
        target: root.editor
        function onShowAppPickerChanged() { root.syncPopups() }
        function onShowDeleteConfirmationChanged() { root.syncPopups() }
    }

    Dialog {
        id: deleteAlert
        objectName: "editorDeleteAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: root.editor ? kit.textWith("確定要刪除「%1」？", root.editor.name, kit.revision) : ""
        onClosed: if (root.editor) root.editor.showDeleteConfirmation = false
        footer: DialogButtonBox {
            PushButton { objectName: "editorAlertCancel"; text: kit.text("取消", kit.revision); DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            PushButton { objectName: "editorAlertDelete"; text: kit.text("刪除", kit.revision); DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                     onClicked: root.editor.confirmDelete() }
        }
    }
}
