import QtQuick
import "qrc:/Murvo/Kit/qml"

// A switch row that always shows `value` (a stored setting): a flip is handed to `changeTo`, and
// the switch then follows the value again, so a refused change springs back.
SettingsToggleRow {
    id: root
    property bool value: false
    property var changeTo: function (on) {}
    isOn: value
    onToggled: on => {
        root.changeTo(on)
        root.isOn = Qt.binding(() => root.value)
    }
}
