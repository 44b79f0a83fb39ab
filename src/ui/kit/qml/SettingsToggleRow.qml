import QtQuick

// A switch row that always shows `value` (a stored setting): a flip is handed to `changeTo`, and
// the switch then follows the value again, so a refused change springs back.
SettingsRow {
    id: root
    property bool value: false
    property var changeTo: function (on) {}

    SettingsSwitch {
        id: toggle
        objectName: "rowSwitch"
        accessibleName: root.title
        checked: root.value
        onToggled: {
            root.changeTo(checked)
            checked = Qt.binding(() => root.value)
        }
    }
}
