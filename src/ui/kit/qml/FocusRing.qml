import QtQuick

// The ring around the control that has the keyboard focus, so a keyboard user sees where a
// key press goes. Drawn just outside the control, above its content.
Rectangle {
    objectName: "focusRing"
    property Item target: parent
    property real cornerRadius: 6
    property real outset: 3
    anchors.fill: target
    anchors.margins: -outset
    radius: cornerRadius + outset
    z: 1000
    visible: !!target && target.activeFocus
    color: "transparent"
    border.width: 2
    border.color: kit.accent
}
