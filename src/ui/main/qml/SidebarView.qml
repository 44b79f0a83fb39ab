import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The sidebar's top part: an empty band, the wordmark, the microphone row with the version and
// badge pills, then one button per page and the gap above the footer.
ColumnLayout {
    id: root
    property var sidebar
    property var mic
    spacing: 0

    Item { Layout.preferredHeight: 52; Layout.fillWidth: true }

    ProductWordmark {
        objectName: "sidebarWordmark"
        markHeight: 18
        color: kit.primary
        Layout.alignment: Qt.AlignLeft
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 6
    }

    RowLayout {
        objectName: "headerRow"
        spacing: 6
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 12

        SidebarMicIndicator {
            objectName: "micIndicator"
            model: root.mic
            Layout.fillWidth: true
            Layout.minimumWidth: 0
        }
        Rectangle {
            objectName: "versionPill"
            visible: root.sidebar && root.sidebar.versionText !== ""
            implicitWidth: versionLabel.implicitWidth + 12
            implicitHeight: versionLabel.implicitHeight + 4
            radius: height / 2
            color: kit.primaryAt(0.06)
            Text {
                id: versionLabel
                objectName: "versionText"
                anchors.centerIn: parent
                text: root.sidebar ? root.sidebar.versionText : ""
                font.pixelSize: 9
                font.weight: Font.Medium
                font.family: "monospace"
                color: kit.secondary
            }
        }
        TrackBadgePill {
            objectName: "badgePill"
            visible: root.sidebar && root.sidebar.badge !== ""
            badge: root.sidebar && root.sidebar.badge !== "" ? root.sidebar.badge : "beta"
        }
    }

    Column {
        objectName: "tabList"
        spacing: 6
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Repeater {
            model: root.sidebar ? root.sidebar.tabs : []
            SidebarButton {
                objectName: "tab_" + modelData.id
                width: parent.width
                tabId: modelData.id
                title: modelData.title
                icon: modelData.icon
                isSelected: root.sidebar.selectedTab === modelData.id
                onClicked: root.sidebar.selectRaw(modelData.id)
            }
        }
    }

    // The flexible gap above the footer.
    Item { Layout.fillHeight: true; Layout.fillWidth: true }
}
