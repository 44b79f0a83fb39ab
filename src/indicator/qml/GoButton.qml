import QtQuick

// The small orange "前往處理" button of the secure-input alert and banner.
Rectangle {
    id: root
    property string label
    signal activated()

    implicitWidth: goText.implicitWidth + 16
    implicitHeight: goText.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: 5
    color: mouse.pressed ? Qt.darker("#ff9500", 1.15) : "#ff9500"
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.activated()

    Text {
        id: goText
        anchors.centerIn: parent
        text: root.label
        font.pixelSize: 11
        font.weight: Font.Medium
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
