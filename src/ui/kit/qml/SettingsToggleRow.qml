import QtQuick

// A row with a switch; only the switch flips the value.
SettingsRow {
    id: root
    property bool isOn: false
    signal toggled(bool on)

    SettingsSwitch {
        objectName: "rowSwitch"
        accessibleName: root.title
        checked: root.isOn
        onToggled: {
            root.isOn = checked
            root.toggled(checked)
        }
    }
}
