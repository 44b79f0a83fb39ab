import QtQuick
import QtQuick.Layouts

// A card of rows stacked without gaps, on the card surface (corner radius 12).
Item {
    id: root
    default property alias content: rows.data
    Layout.fillWidth: true
    implicitWidth: rows.implicitWidth
    implicitHeight: rows.implicitHeight

    CardSurface { anchors.fill: parent; cornerRadius: 12 }
    ColumnLayout {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
    }
}
