import QtQuick
import QtQuick.Controls

// A row with a switch; only the switch flips the value.
SettingsRow {
    id: root
    property bool isOn: false
    signal toggled(bool on)

    Switch {
        objectName: "rowSwitch"
        checked: root.isOn
        onToggled: {
            root.isOn = checked
            root.toggled(checked)
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
}
