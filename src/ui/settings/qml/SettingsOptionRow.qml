import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// A selectable row: an illustration (96 × 44), the title and detail, and a radio mark. A click
// anywhere on it runs `activated`; the caller decides what is selected.
PressableItem {
    id: root
    accessibleName: title
    property string title
    property string detail
    property bool isSelected: false
    default property alias illustration: picture.data
    readonly property bool isHovered: hover.hovered
    Layout.fillWidth: true
    implicitHeight: Math.max(44, label.implicitHeight) + 24

    Rectangle {
        anchors.fill: parent
        color: kit.primaryAt(root.isHovered ? 0.03 : 0)
    }
    Item {
        id: picture
        objectName: "optionIllustration"
        x: 20
        width: 96
        height: 44
        anchors.verticalCenter: parent.verticalCenter
    }
    SettingsRowLabel {
        id: label
        objectName: "optionLabel"
        title: root.title
        detail: root.detail
        x: 20 + 96 + 16
        width: root.width - x - 12 - 16 - 20 - 20
        anchors.verticalCenter: parent.verticalCenter
    }
    SettingsRadio {
        objectName: "optionRadio"
        isSelected: root.isSelected
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.activated() }
}
