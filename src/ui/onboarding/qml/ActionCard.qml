import QtQuick

// The lead column's card: a surface with a hairline border holding a column of controls.
Rectangle {
    id: card
    required property var colors
    property real highlight: 0
    default property alias content: column.data
    width: 340
    implicitHeight: column.implicitHeight + 48
    radius: 16
    color: colors.surface
    border.width: 1
    border.color: highlight > 0 ? Qt.tint(colors.hairline, Qt.rgba(colors.primaryFill.r, colors.primaryFill.g, colors.primaryFill.b, highlight)) : colors.hairline
    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 14
    }
}
