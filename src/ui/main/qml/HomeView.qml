import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The home page: the greeting and the dictation hotkey, four statistic tiles and the year's
// activity grid. The figures and texts come from the page's model.
MainPageScroll {
    id: root
    property var model

    header: ColumnLayout {
        width: 750
        spacing: 4
        Text {
            objectName: "greeting"
            Layout.leftMargin: 2
            text: root.model ? (kit.revision, root.model.greeting) : ""
            font.pixelSize: 26
            font.bold: true
            color: kit.primary
        }
        Row {
            objectName: "hotkeyLine"
            Layout.leftMargin: 2
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: kit.text("按一下", kit.revision)
                font.pixelSize: 13
                color: kit.secondary
            }
            KeycapRowView {
                objectName: "hotkeyCaps"
                anchors.verticalCenter: parent.verticalCenter
                parts: root.model ? root.model.hotkeyParts : []
                raised: false
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: kit.text("開始和停止口述，或按住說話、放開出字", kit.revision)
                font.pixelSize: 13
                color: kit.secondary
            }
        }
    }

    ColumnLayout {
        width: 750
        spacing: 28

        SettingsSection {
            objectName: "statsSection"
            Layout.fillWidth: true
            title: kit.text("使用統計", kit.revision)
            icon: "chart.bar.xaxis"
            GridLayout {
                objectName: "statGrid"
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: root.model ? root.model.stats : []
                    StatCard {
                        required property var modelData
                        required property int index
                        objectName: "stat_" + index
                        Layout.fillWidth: true
                        Layout.minimumWidth: 10
                        Layout.preferredWidth: 1
                        title: kit.text(modelData.title, kit.revision)
                        icon: modelData.icon
                        segments: modelData.segments
                    }
                }
            }
        }

        SettingsSection {
            objectName: "activitySection"
            Layout.fillWidth: true
            title: kit.text("使用活動", kit.revision)
            icon: "calendar"
            SettingsCard {
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 20
                    spacing: 8
                    ActivityGridView {
                        objectName: "activityGrid"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 750 - 40
                        width: 750 - 40
                        model: root.model ? root.model.grid : null
                    }
                    Text {
                        objectName: "statsStart"
                        Layout.fillWidth: true
                        visible: text !== ""
                        horizontalAlignment: Text.AlignHCenter
                        text: root.model ? (kit.revision, root.model.statsStartText) : ""
                        font.pixelSize: 12
                        color: kit.tertiary
                    }
                }
            }
        }
    }
}
