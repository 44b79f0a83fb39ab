import QtQuick
import "qrc:/Murvo/Kit/qml"

// One selectable row of a choice list: the selected row sits on a pale blue wash.
Item {
    id: row
    required property var colors
    property string title
    property string detail
    property string symbol
    property bool selected: false
    default property alias leading: leadingSlot.data
    signal picked()
    width: parent ? parent.width : 292
    height: 40
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: row.selected ? row.colors.blueWash : area.containsMouse ? row.colors.neutralFill : "transparent"
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 10
        Item {
            id: leadingSlot
            width: 24; height: 24
            anchors.verticalCenter: parent.verticalCenter
            Symbol {
                anchors.centerIn: parent
                visible: row.symbol !== ""
                name: row.symbol
                size: 13
                tint: row.selected ? row.colors.accent : row.colors.grayInk
            }
        }
        Text {
            text: row.title
            color: row.selected ? row.colors.ink : row.colors.mutedInk
            font.pixelSize: 13
            font.weight: row.selected ? Font.DemiBold : Font.Normal
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            visible: row.detail !== ""
            text: row.detail
            color: row.colors.grayInk
            font.pixelSize: 11
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Symbol {
        visible: row.selected
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "checkmark"
        size: 12
        tint: row.colors.accent
    }
    MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: row.picked() }
}
