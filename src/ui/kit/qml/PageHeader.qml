import QtQuick
import QtQuick.Layouts

// A page's title (26 pt bold), its subtitle below, and trailing controls on the right.
RowLayout {
    id: root
    property string title
    property string subtitle
    default property alias trailing: trailingRow.data
    spacing: 12

    ColumnLayout {
        Layout.leftMargin: 2
        Layout.alignment: Qt.AlignVCenter
        spacing: 4
        Text {
            objectName: "pageTitle"
            text: root.title
            font.pixelSize: 26
            font.bold: true
            color: kit.primary
        }
        Text {
            objectName: "pageSubtitle"
            text: root.subtitle
            visible: text !== ""
            font.pixelSize: 13
            color: kit.secondary
        }
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
    Row {
        id: trailingRow
        objectName: "pageHeaderTrailing"
        Layout.alignment: Qt.AlignVCenter
        spacing: 8
    }
}
