import QtQuick

// The background of a category row: its fill, the accent flash after a drop, and the accent
// border while a drag is over it.
Item {
    id: root
    property color fill: "transparent"
    property bool targeted: false
    property real flashOpacity: 0

    Rectangle {
        objectName: "rowFill"
        anchors.fill: parent
        radius: 6
        color: root.fill
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
    }
    Rectangle {
        objectName: "rowFlash"
        anchors.fill: parent
        radius: 6
        color: kit.accent
        opacity: root.flashOpacity
    }
    Rectangle {
        objectName: "rowBorder"
        anchors.fill: parent
        radius: 6
        color: "transparent"
        border.width: 1.5
        border.color: root.targeted ? kit.accentAt(0.6) : "transparent"
        Behavior on border.color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
    }
}
