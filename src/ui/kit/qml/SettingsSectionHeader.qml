import QtQuick
import QtQuick.Layouts

// A section's symbol and title, then a hairline to the trailing edge. The title is never cut.
RowLayout {
    id: root
    property string title
    property string icon
    spacing: 10

    Row {
        Layout.leftMargin: 4
        Layout.alignment: Qt.AlignVCenter
        Layout.minimumWidth: implicitWidth
        spacing: 8
        Item {
            objectName: "sectionIcon"
            visible: root.icon !== ""
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            Symbol { anchors.centerIn: parent; name: root.icon; size: 14; tint: kit.secondary }
        }
        Text {
            objectName: "sectionTitle"
            text: root.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: kit.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Hairline {
        objectName: "sectionLine"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        Layout.preferredHeight: height
        color: kit.primaryAt(0.10)
    }
}
