import QtQuick
import QtQuick.Layouts

// A labelled part of the sheet: the label (12 pt medium, secondary), then its content.
ColumnLayout {
    property string label
    default property alias content: body.data
    spacing: 6
    Text {
        text: parent.label
        font.pixelSize: 12
        font.weight: Font.Medium
        color: kit.secondary
    }
    ColumnLayout {
        id: body
        Layout.fillWidth: true
        spacing: 8
    }
}
