import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The read-only preview of a template with the button that creates a mode from it. `preview`
// is the sheet's preview map.
Item {
    id: root
    property var preview: ({})
    signal applyClicked()
    signal closeClicked()

    component ReadOnlyField: Item {
        property alias text: label.text
        implicitHeight: label.implicitHeight + 16
        Rectangle { anchors.fill: parent; radius: 8; color: kit.primaryAt(0.03); border.width: 0.5; border.color: kit.primaryAt(0.08) }
        Text { id: label; x: 10; width: parent.width - 20; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 14; color: kit.primary; elide: Text.ElideRight }
    }
    component HintBox: Item {
        property alias text: label.text
        implicitHeight: label.implicitHeight + 16
        Rectangle { anchors.fill: parent; radius: 8; color: kit.primaryAt(0.02); border.width: 0.5; border.color: kit.primaryAt(0.06) }
        Text { id: label; x: 10; width: parent.width - 20; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 12; color: kit.primaryAt(0.25) }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SheetHeader {
            Layout.fillWidth: true
            title: kit.text("模板預覽", kit.revision)
            onCloseClicked: root.closeClicked()
        }
        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            ColumnLayout {
                x: 20
                width: scroll.availableWidth - 40
                spacing: 24
                Item { Layout.preferredHeight: 0 }
                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("模式名稱", kit.revision)
                    ReadOnlyField { objectName: "previewTitle"; Layout.fillWidth: true; text: root.preview.title || "" }
                }
                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("語言", kit.revision)
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        ReadOnlyField { objectName: "previewLanguage"; Layout.fillWidth: true; text: root.preview.languageName || "" }
                        Text { text: kit.text("跟隨全域", kit.revision); font.pixelSize: 12; color: kit.tertiary }
                    }
                }
                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("自訂指令", kit.revision)
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: instructions.implicitHeight + 24
                        Rectangle { anchors.fill: parent; radius: 8; color: kit.primaryAt(0.03); border.width: 0.5; border.color: kit.primaryAt(0.08) }
                        Text {
                            id: instructions
                            objectName: "previewInstructions"
                            x: 12; y: 12
                            width: parent.width - 24
                            text: root.preview.instructions || ""
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: kit.primaryAt(0.8)
                        }
                    }
                }
                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("App 綁定", kit.revision)
                    Flow {
                        Layout.fillWidth: true
                        visible: (root.preview.apps || []).length > 0
                        spacing: 8
                        Repeater {
                            model: root.preview.apps || []
                            BindingChip { objectName: "previewAppChip"; required property var modelData; icon: modelData.icon; label: modelData.displayName }
                        }
                    }
                    HintBox {
                        objectName: "previewAppHint"
                        Layout.fillWidth: true
                        visible: (root.preview.apps || []).length === 0
                        text: kit.text("套用後可新增 App 綁定", kit.revision)
                    }
                }
                SheetSection {
                    Layout.fillWidth: true
                    label: kit.text("URL 綁定", kit.revision)
                    Flow {
                        Layout.fillWidth: true
                        visible: (root.preview.urls || []).length > 0
                        spacing: 8
                        Repeater {
                            model: root.preview.urls || []
                            BindingChip { objectName: "previewUrlChip"; required property string modelData; systemIcon: "globe"; label: modelData }
                        }
                    }
                    HintBox {
                        objectName: "previewUrlHint"
                        Layout.fillWidth: true
                        visible: (root.preview.urls || []).length === 0
                        text: kit.text("套用後可新增 URL 綁定", kit.revision)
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
            spacing: 12
            // The note wraps; the button keeps its whole width.
            Text {
                objectName: "applyNote"
                Layout.fillWidth: true
                text: kit.text("套用後可自由編輯所有設定", kit.revision)
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: kit.tertiary
            }
            PressableItem {
                id: applyButton
                objectName: "applyButton"
                focusRadius: 8
                accessibleName: applyText.text
                onActivated: root.applyClicked()
                Layout.minimumWidth: implicitWidth
                implicitWidth: applyText.implicitWidth + 32
                implicitHeight: applyText.implicitHeight + 16
                Rectangle { anchors.fill: parent; radius: 8; color: kit.accent }
                Text {
                    id: applyText
                    anchors.centerIn: parent
                    text: kit.text("套用模板", kit.revision)
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: "white"
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: applyButton.activated() }
            }
        }
    }
}
