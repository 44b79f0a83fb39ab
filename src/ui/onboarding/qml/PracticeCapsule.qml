import QtQuick
import "qrc:/Murvo/Kit/qml"

// The practice's recording capsule: cancel, live level bars (or a busy dot row while the
// practice is processed) and confirm.
Rectangle {
    id: capsule
    required property var colors
    property string phase: "recording"
    property real level: 0
    signal cancelRequested()
    signal confirmRequested()
    width: 168
    height: 34
    radius: 17
    color: "#1c1c1e"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Rectangle {
        objectName: "capsuleCancel"
        width: 24; height: 24; radius: 12
        x: 5; anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(1, 1, 1, 0.12)
        Symbol { anchors.centerIn: parent; name: "xmark"; size: 10; tint: "white" }
        signal clicked()
        onClicked: capsule.cancelRequested()
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: parent.clicked() }
    }
    Row {
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: 13
            Rectangle {
                // A resting bell that the level lifts; the bars stand still while processing.
                readonly property real rest: 8 * Math.exp(-Math.pow(Math.abs(index - 6) / 6, 2) / 0.5408) + 4
                readonly property real lifted: capsule.phase === "recording" ? rest + capsule.level * 16 * (1 - Math.abs(index - 6) / 8) : rest
                width: 2.5; height: Math.min(24, lifted); radius: 1.25
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                opacity: capsule.phase === "processing" ? 0.45 : 1
                Behavior on height { NumberAnimation { duration: 60 } }
            }
        }
    }
    Rectangle {
        objectName: "capsuleConfirm"
        width: 24; height: 24; radius: 12
        anchors.right: parent.right; anchors.rightMargin: 5; anchors.verticalCenter: parent.verticalCenter
        color: capsule.phase === "recording" ? "white" : Qt.rgba(1, 1, 1, 0.3)
        Symbol { anchors.centerIn: parent; name: "checkmark"; size: 10; tint: "black" }
        signal clicked()
        onClicked: if (capsule.phase === "recording") capsule.confirmRequested()
        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: parent.clicked() }
    }
}
