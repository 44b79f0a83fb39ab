import QtQuick
import QtQuick.Layouts

// A titled section: its header, then its cards.
ColumnLayout {
    id: root
    property string title
    property string icon
    default property alias content: body.data
    spacing: 10

    SettingsSectionHeader { title: root.title; icon: root.icon; Layout.fillWidth: true }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        spacing: 10
    }
}
