import QtQuick
import QtQuick.Controls

// The button a strip or a screen leads to: filled with the program's accent, its label white.
// The style's own button turns a tint into a pale gradient that the white label is hard to read on.
PushButton {
    id: control
    property color fill: "#0799ff"
    topPadding: 4
    bottomPadding: 4
    leftPadding: 10
    rightPadding: 10

    contentItem: Text {
        objectName: "prominentLabel"
        text: control.text
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        objectName: "prominentFace"
        implicitWidth: 48
        implicitHeight: 22
        radius: 5
        color: control.down ? Qt.darker(control.fill, 1.15) : control.hovered ? Qt.lighter(control.fill, 1.08) : control.fill
        opacity: control.enabled ? 1 : 0.5
        FocusRing { cornerRadius: 5; visible: control.activeFocus }
    }
}
