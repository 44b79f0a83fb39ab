import QtQuick
import Murvo.Demo

// A row of level bars, tallest in the middle, moving with t; calm at energy 0.
Item {
    id: root
    property real t: 0
    property int count: 7
    property real barWidth: 2.5
    property real spacing: 2.5
    property real maxHeight: 14
    property real energy: 1
    property color color: "white"
    readonly property var heights: DemoUi.waveBarHeights(t, count, barWidth, maxHeight, energy)

    implicitWidth: Math.max(0, count * barWidth + (count - 1) * spacing)
    implicitHeight: maxHeight

    Row {
        anchors.centerIn: parent
        spacing: root.spacing
        Repeater {
            model: root.count
            Rectangle {
                required property int index
                objectName: "waveBar"
                anchors.verticalCenter: parent.verticalCenter
                width: root.barWidth
                height: root.heights[index] || root.barWidth
                radius: width / 2
                color: root.color
            }
        }
    }
}
