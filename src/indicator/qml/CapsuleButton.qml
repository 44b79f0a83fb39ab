import QtQuick

// A round 20-point button of the capsule with a tooltip bubble above it on hover.
Item {
    id: root
    property string icon
    property string style: "cancel"   // "cancel" or "confirm"
    property string tooltip
    property bool hovered: mouse.containsMouse
    readonly property alias bubble: bubble
    signal activated()

    width: 20
    height: 20
    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: if (enabled) root.activated()

    Item {
        id: face
        objectName: "buttonFace"
        anchors.fill: parent
        scale: root.hovered && !ui.reduceMotion ? 1.15 : 1
        Behavior on scale { enabled: !ui.reduceMotion; NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: root.style === "confirm" ? Qt.rgba(1, 1, 1, root.hovered ? 1 : 0.7)
                                            : Qt.rgba(1, 1, 1, root.hovered ? 0.35 : 0.12)
        }
        Symbol {
            anchors.centerIn: parent
            name: root.icon
            size: 9
            tint: root.style === "confirm" ? "black" : "white"
            opacity: root.hovered ? 1 : 0.85
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }

    Rectangle {
        id: bubble
        objectName: "tooltipBubble"
        anchors.horizontalCenter: parent.horizontalCenter
        y: -24
        width: tip.implicitWidth + 12
        height: tip.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.85)
        opacity: root.hovered ? 1 : 0
        scale: root.hovered ? 1 : 0.8
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Text {
            id: tip
            anchors.centerIn: parent
            text: root.tooltip
            font.pixelSize: 10
            color: Qt.rgba(1, 1, 1, 0.9)
        }
    }
}
