import QtQuick

// A shortcut as a row of key caps, one per display part, left to right.
Row {
    id: root
    property var parts: []
    property bool raised: false
    spacing: kit.keycap(raised).spacing

    Repeater {
        model: root.parts
        KeycapView {
            required property string modelData
            label: modelData
            raised: root.raised
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
    }
}
