import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// One statistic tile: symbol and title, then the value as numbers and units on one baseline.
Item {
    id: root
    property string title
    property string icon
    property var segments: []

    implicitHeight: column.implicitHeight + 32
    implicitWidth: column.implicitWidth + 40

    CardSurface { anchors.fill: parent; cornerRadius: 12 }
    ColumnLayout {
        id: column
        x: 20
        y: 16
        width: root.width - 40
        spacing: 8
        Row {
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon
                size: 13
                tint: kit.secondary
            }
            Text {
                objectName: "statTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                font.pixelSize: 13
                color: kit.secondary
            }
        }
        RowLayout {
            objectName: "statValue"
            spacing: 1
            Repeater {
                model: root.segments
                Text {
                    required property var modelData
                    objectName: modelData.isUnit ? "statUnit" : "statNumber"
                    Layout.alignment: Qt.AlignBaseline
                    leftPadding: modelData.isUnit ? 1 : 0
                    rightPadding: modelData.isUnit ? 1 : 0
                    // Units are interface texts ("字" reads "characters" in English).
                    text: modelData.isUnit ? kit.text(modelData.text, kit.revision) : modelData.text
                    font.pixelSize: modelData.isUnit ? 14 : 28
                    font.bold: !modelData.isUnit
                    color: modelData.isUnit ? kit.secondary : kit.primary
                }
            }
        }
    }
}
