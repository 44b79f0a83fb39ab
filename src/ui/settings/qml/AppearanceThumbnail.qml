import QtQuick

// A miniature of a window on a desktop, light or dark.
Item {
    id: root
    property bool dark: false

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: root.dark ? Qt.rgba(0.22, 0.22, 0.22, 1) : Qt.rgba(0.86, 0.90, 0.97, 1) }
            GradientStop { position: 1; color: root.dark ? Qt.rgba(0.10, 0.10, 0.10, 1) : Qt.rgba(0.72, 0.80, 0.93, 1) }
        }
    }
    // The window in the bottom-right corner; only its top-left corner is rounded (the others
    // meet the card's clipped edges).
    Item {
        objectName: "thumbnailWindow"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 104
        height: 64
        clip: true
        Rectangle {
            width: parent.width + 6
            height: parent.height + 6
            radius: 6
            color: root.dark ? Qt.rgba(0.26, 0.26, 0.26, 1) : "white"
        }
        Row {
            x: 7
            y: 6
            spacing: 3
            Repeater {
                model: ["#ff5f57", "#febc2e", "#28c840"]
                Rectangle { required property string modelData; width: 5; height: 5; radius: 2.5; color: modelData; opacity: 0.85 }
            }
        }
        Column {
            x: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            spacing: 4
            Rectangle { width: 64; height: 4; radius: 1.5; color: root.dark ? Qt.rgba(1, 1, 1, 0.28) : Qt.rgba(0, 0, 0, 0.14) }
            Rectangle { width: 40; height: 4; radius: 1.5; color: root.dark ? Qt.rgba(1, 1, 1, 0.28) : Qt.rgba(0, 0, 0, 0.14) }
        }
    }
}
