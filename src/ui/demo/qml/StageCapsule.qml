import QtQuick
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// The demonstrations' recording capsule: level bars that calm while polishing and give way to a
// check mark when done, with the status label.
Item {
    id: root
    objectName: "stageCapsule"
    property real t: 0
    property real polishing: 0
    property real done: 0
    property string doneLabel: ""
    readonly property string label: DemoUi.capsuleLabel(polishing, done, doneLabel)

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 34

    // The shadow, fading as the capsule finishes.
    Rectangle {
        anchors.fill: pill
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.35 * (1 - root.done) * 0.5)
    }
    Rectangle {
        id: pill
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0.1, 0.1, 0.1, 1)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Item {
            width: 36 - 20 * root.done
            height: 34
            StageWaveBars {
                objectName: "capsuleBars"
                anchors.centerIn: parent
                t: root.t
                energy: 1 - root.polishing
                opacity: 1 - root.done
            }
            Symbol {
                objectName: "capsuleCheck"
                anchors.centerIn: parent
                name: "checkmark"
                size: 11
                tint: Qt.rgba(114 / 255, 214 / 255, 157 / 255, 1)
                opacity: root.done
            }
        }
        Text {
            objectName: "capsuleLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.doneLabel !== "" && root.done > 0.5 ? root.doneLabel : kit.text(root.label, kit.revision)
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
