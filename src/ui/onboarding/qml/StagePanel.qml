import QtQuick

// The right column: a quiet panel that a demonstration is drawn in.
Rectangle {
    required property var colors
    default property alias content: inner.data
    radius: 20
    color: colors.subtleFill
    border.width: 1
    border.color: colors.hairline
    clip: true
    Item { id: inner; anchors.fill: parent }
}
