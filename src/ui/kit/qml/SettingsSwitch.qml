import QtQuick

// The on/off switch of a settings row: a pill with a sliding knob, accent-coloured when on.
// Drawn here instead of taking the controls' Switch: with accessibility on, Qt 6.4 loses the
// QML data a Switch makes for itself while it is constructed, once for every switch built.
// Like a Switch, a click flips `checked` and then signals `toggled()`.
Item {
    id: root
    property bool checked: false
    property string accessibleName
    signal toggled()

    function toggle() { checked = !checked }
    function flipByUser() {
        toggle()
        toggled()
    }

    implicitWidth: 40
    implicitHeight: 24
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.focusable: true
    Accessible.onPressAction: flipByUser()
    Accessible.onToggleAction: flipByUser()
    Keys.onSpacePressed: flipByUser()

    Rectangle {
        objectName: "switchTrack"
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? kit.accent : kit.primaryAt(0.15)
        border.width: root.activeFocus ? 2 : 0
        border.color: kit.primaryAt(0.4)
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    Rectangle {
        objectName: "switchKnob"
        width: root.height - 4
        height: width
        radius: width / 2
        y: 2
        x: root.checked ? root.width - width - 2 : 2
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.15)
        Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.InOutQuad } }
    }
    TapHandler { onTapped: root.flipByUser() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
