import QtQuick

// A switch with its label beside it; a click on either flips it. Like SettingsSwitch, a flip by
// the user sets `checked` and then signals `toggled()`.
Row {
    id: root
    property alias checked: control.checked
    property string text
    signal toggled()

    spacing: 8
    SettingsSwitch {
        id: control
        objectName: "switchControl"
        accessibleName: root.text
        anchors.verticalCenter: parent.verticalCenter
        onToggled: root.toggled()
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font.pixelSize: 13
        color: kit.primary
        TapHandler { onTapped: control.flipByUser() }
    }
}
