import QtQuick

// The background of a row in a group drawn as one block: rounded outer corners, square joins.
Item {
    id: root
    // "only", "first", "middle" or "last"
    property string position: "only"
    property bool highlighted: false
    readonly property var radii: kit.groupedRowRadii(position)

    Repeater {
        // The fill, then the hover tint in the same shape.
        model: [kit.groupedRowFill, kit.primaryAt(root.highlighted ? 0.03 : 0)]
        // A rounded rectangle whose square sides reach past the clip, so only the rounded
        // corners of the outer sides show; nothing is drawn twice.
        Item {
            required property color modelData
            anchors.fill: parent
            clip: true
            Rectangle {
                readonly property real overTop: root.radii.top > 0 ? 0 : 12
                readonly property real overBottom: root.radii.bottom > 0 ? 0 : 12
                y: -overTop
                width: parent.width
                height: parent.height + overTop + overBottom
                radius: root.radii.top > 0 || root.radii.bottom > 0 ? 12 : 0
                color: modelData
            }
        }
    }
}
