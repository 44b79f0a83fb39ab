import QtQuick
import QtQuick.Layouts
import Murvo.Demo

// The card of a step's controls: 324 wide, 16 padding, 14 between items; a second edge
// lights up with `highlight`.
Item {
    id: root
    objectName: "actionCard"
    property real highlight: 0
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    default property alias content: column.data
    width: 324
    implicitWidth: 324
    implicitHeight: column.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        radius: 16
        color: Qt.rgba(0, 0, 0, root.dark ? 0.3 : 0.06)
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.pal.onboardingSurface
        border.width: 1
        border.color: root.pal.onboardingHairline
    }
    Rectangle {
        objectName: "actionCardHighlight"
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: root.pal.onboardingPrimaryFill
        opacity: root.highlight * 0.6
    }
    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14
    }
}
