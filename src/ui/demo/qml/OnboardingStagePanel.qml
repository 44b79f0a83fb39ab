import QtQuick
import Murvo.Demo

// The demonstration's container: a soft gradient panel that fades in while its content rises
// 18 pt and grows from 0.97 to full size.
Item {
    id: root
    objectName: "stagePanel"
    property real appear: 1
    property real contentPadding: 0
    property bool dark: kit.dark
    default property alias content: holder.data
    width: 424
    height: 468
    opacity: appear

    Rectangle {
        anchors.fill: parent
        radius: 22
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, root.dark ? 0.08 : 0.5)
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: root.dark ? Qt.rgba(63 / 255, 63 / 255, 70 / 255, 0.55) : Qt.rgba(212 / 255, 212 / 255, 216 / 255, 0.9) }
            GradientStop { position: 0.5; color: root.dark ? Qt.rgba(113 / 255, 113 / 255, 122 / 255, 0.22) : Qt.rgba(228 / 255, 228 / 255, 231 / 255, 0.9) }
            GradientStop { position: 1; color: root.dark ? Qt.rgba(161 / 255, 161 / 255, 170 / 255, 0.10) : Qt.rgba(244 / 255, 244 / 255, 245 / 255, 0.9) }
        }
    }
    Item {
        id: holder
        objectName: "stagePanelContent"
        anchors.fill: parent
        anchors.margins: root.contentPadding
        transform: Translate { y: 18 * (1 - root.appear) }
        scale: 0.97 + 0.03 * root.appear
    }
}
