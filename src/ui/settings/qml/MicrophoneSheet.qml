import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The microphone chooser over the page: "自動檢測" and every input device, the live level, and
// a choice that is stored at once and closes the sheet.
Popup {
    id: root
    property var model
    readonly property var microphone: model ? model.microphone : null
    modal: true
    anchors.centerIn: Overlay.overlay
    width: 420
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: if (root.model) root.model.loadDeviceSnapshot()
    onClosed: if (root.model) root.model.showMicPicker = false
    background: Rectangle { radius: 12; color: kit.pageBackground; border.color: kit.primaryAt(0.12) }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            text: kit.text("麥克風", kit.revision)
            font.pixelSize: 17
            font.bold: true
            color: kit.primary
        }
        Rectangle {
            objectName: "micLevel"
            Layout.fillWidth: true
            implicitHeight: 6
            radius: 3
            color: kit.primaryAt(0.1)
            Rectangle {
                height: parent.height
                radius: 3
                width: parent.width * Math.min(1, root.microphone && root.microphone.preview ? root.microphone.preview.level : 0)
                color: kit.accent
            }
        }
        SettingsCard {
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: {
                        const rows = [{ id: 0, name: kit.text("自動檢測", kit.revision)
                                        + (root.microphone && root.microphone.hasDefaultDeviceName ? " (" + root.microphone.defaultDeviceName + ")" : "") }]
                        return rows.concat(root.microphone ? root.microphone.devices : [])
                    }
                    Item {
                        id: choice
                        required property var modelData
                        objectName: "micChoice"
                        Layout.fillWidth: true
                        implicitHeight: choiceRow.implicitHeight
                        SettingsRow {
                            id: choiceRow
                            width: parent.width
                            title: choice.modelData.name
                            SettingsRadio {
                                objectName: "micChoiceRadio"
                                isSelected: root.microphone ? root.microphone.selectedDeviceID === choice.modelData.id
                                                            : choice.modelData.id === 0
                            }
                        }
                        TapHandler {
                            onTapped: {
                                root.microphone.chooseDevice(choice.modelData.id)
                                root.close()
                            }
                        }
                        PointingHand {}
                    }
                }
            }
        }
        Button {
            Layout.alignment: Qt.AlignRight
            text: kit.text("完成", kit.revision)
            onClicked: root.close()
        }
    }
}
