import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A row's symbol (when given), title and explanation (when given, at most two lines; a longer
// one shows whole on hover).
RowLayout {
    id: root
    property string icon
    property string title
    property string detail
    spacing: 12

    SettingsRowIcon {
        objectName: "rowIcon"
        name: root.icon
        visible: root.icon !== ""
        Layout.alignment: Qt.AlignVCenter
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2
        Text {
            objectName: "rowTitle"
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 15
            font.weight: Font.Medium
            color: kit.primary
            wrapMode: Text.Wrap
        }
        Text {
            id: detailText
            objectName: "rowDetail"
            Layout.fillWidth: true
            text: root.detail
            visible: root.detail !== ""
            font.pixelSize: 13
            color: kit.secondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            HoverHandler { id: detailHover }
            ToolTip.visible: detailHover.hovered && detailText.truncated
            ToolTip.delay: 600
            ToolTip.text: root.detail
        }
    }
}
