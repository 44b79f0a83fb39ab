import QtQuick
import QtQuick.Layouts
import Murvo.Demo

// A picture of the desktop's accessibility settings with the row to switch on.
Rectangle {
    id: root
    objectName: "accessibilitySettingsMock"
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    implicitHeight: column.implicitHeight
    radius: 12
    color: pal.onboardingSurface
    border.width: 1
    border.color: pal.onboardingHairline
    clip: true
    Accessible.ignored: true

    component SettingsRow: RowLayout {
        id: row
        property color iconColor
        property string label
        property bool target: false
        Layout.fillWidth: true
        Layout.preferredHeight: 46
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        spacing: 10
        Rectangle { width: 22; height: 22; radius: 6; color: row.iconColor }
        Text {
            text: row.label
            font.pixelSize: 13
            font.weight: row.target ? Font.DemiBold : Font.Normal
            color: root.pal.onboardingInk
        }
        Text {
            visible: row.target
            text: kit.text("← 打開這個", kit.revision)
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.pal.accentBlue
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        Item {
            objectName: row.target ? "targetSwitch" : "otherSwitch"
            width: 32; height: 19
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: height / 2
                color: "transparent"
                border.width: 6
                border.color: root.pal.onboardingBlueWash
                opacity: row.target ? 1 : 0
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: root.pal.onboardingNeutralFill
                border.width: row.target ? 1.5 : 0
                border.color: root.pal.accentBlue
            }
            Rectangle {
                x: 2; y: 2; width: 15; height: 15; radius: 7.5
                color: "white"
                border.width: 0.5
                border.color: Qt.rgba(0, 0, 0, 0.2)
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            color: root.pal.onboardingSubtleFill
            Text {
                objectName: "settingsBreadcrumb"
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                verticalAlignment: Text.AlignVCenter
                text: kit.text("桌面　›　輔助使用介面（AT-SPI）", kit.revision)
                font.pixelSize: 12
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                elide: Text.ElideRight
                color: root.pal.onboardingMutedInk
            }
        }
        SettingsRow { iconColor: root.pal.onboardingNeutralFill; label: kit.text("終端機", kit.revision) }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: root.pal.onboardingHairline }
        SettingsRow { iconColor: root.pal.onboardingInk; label: "Murvo Voice"; target: true }
    }
}
