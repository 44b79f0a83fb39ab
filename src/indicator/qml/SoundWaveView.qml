import QtQuick

// The 13 level bars, drawn from the shared bar model; rising bars move faster than falling ones.
Item {
    id: root
    required property QtObject soundWave
    property color barColor: soundWave.barColor

    onWidthChanged: soundWave.viewWidth = width
    Component.onCompleted: soundWave.viewWidth = width

    Repeater {
        model: 13
        Rectangle {
            required property int index
            x: (root.width - 56.5) / 2 + 4.5 * index
            y: (root.height - height) / 2
            width: 2.5
            height: root.soundWave.heights[index]
            radius: 1.25
            color: root.barColor
            Behavior on height {
                NumberAnimation { duration: root.soundWave.durations[index]; easing.type: Easing.OutQuad }
            }
        }
    }
}
