import QtQuick

// The highlight that sweeps over the capsule while it processes; still under reduce motion.
Item {
    id: root
    property real phase: 0
    clip: true

    Rectangle {
        readonly property real band: root.width / 2
        x: (root.width + band) * root.phase - band / 2
        width: band
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.18) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
        }
    }

    SequentialAnimation on phase {
        running: root.visible && !ui.reduceMotion
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 1200; easing.type: Easing.InOutQuad }
    }
    onVisibleChanged: if (!visible) phase = 0
    Connections {
        target: ui
        function onReduceMotionChanged() { if (ui.reduceMotion) root.phase = 0 }
    }
}
