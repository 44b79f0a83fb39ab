import QtQuick

// The rounded surface behind a card or a control: fill, a soft shadow 1 pt down and a 0.5 pt
// border inside the edge. Put it first in the content's parent and fill the content's area.
Item {
    id: root
    property real cornerRadius: 12
    property bool highlighted: false
    readonly property var look: kit.cardSurface(highlighted)

    // The shadow: a few widening rings under the shape, fading out over the shadow's radius.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            readonly property real spread: root.look.shadowRadius * (index + 1) / 3
            x: -spread / 2
            y: root.look.shadowOffsetY - spread / 2
            width: root.width + spread
            height: root.height + spread
            radius: root.cornerRadius + spread / 2
            color: "transparent"
            border.width: spread
            border.color: Qt.rgba(root.look.shadowColor.r, root.look.shadowColor.g, root.look.shadowColor.b,
                                  root.look.shadowColor.a / 3)
            visible: root.look.shadowColor.a > 0
        }
    }
    Rectangle {
        objectName: "surfaceFill"
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.look.fill
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
    }
    Rectangle {
        objectName: "surfaceBorder"
        anchors.fill: parent
        z: 10
        radius: root.cornerRadius
        color: "transparent"
        border.width: root.look.borderWidth
        border.color: root.look.border
    }
}
