import QtQuick

// The pre-release badge: "BETA" dark on yellow, "DEV" white on green.
Rectangle {
    id: root
    property string badge: "beta"
    readonly property bool beta: badge === "beta"
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: beta ? "#ffcc00" : "#34c759"

    Text {
        id: label
        objectName: "badgeText"
        anchors.centerIn: parent
        text: kit.text(root.beta ? "BETA" : "DEV", kit.revision)
        font.pixelSize: 9
        font.bold: true
        color: root.beta ? Qt.rgba(0, 0, 0, 0.7) : "white"
    }
}
