import QtQuick
import "qrc:/Murvo/Kit/qml"

// A speaker and a level bar in a capsule outline, picturing a volume (0…1).
Item {
    id: root
    property real level: 0
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 30

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: kit.primaryAt(0.18)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Item {
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            Symbol {
                objectName: "glyphSpeaker"
                anchors.centerIn: parent
                name: root.level === 0 ? "speaker.slash.fill" : "speaker.fill"
                size: 11
                tint: kit.secondary
            }
        }
        Rectangle {
            width: 44
            height: 5
            radius: 2.5
            anchors.verticalCenter: parent.verticalCenter
            color: kit.primaryAt(0.10)
            Rectangle {
                objectName: "glyphLevel"
                width: root.level * 44
                height: parent.height
                radius: 2.5
                color: kit.primaryAt(0.45)
            }
        }
    }
}
