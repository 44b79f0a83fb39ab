import QtQuick
import "qrc:/Murvo/Kit/qml"

// A symbol, a title and a description, centred: what the word area shows instead of cards.
Item {
    id: root
    property string symbol
    property string title
    property string description

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width, 420)
        spacing: 8
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.symbol
            size: 40
            tint: kit.secondary
        }
        Text {
            objectName: "emptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            font.pixelSize: 17
            font.bold: true
            color: kit.primary
        }
        Text {
            objectName: "emptyDescription"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.description
            font.pixelSize: 13
            color: kit.secondary
        }
    }
}
