import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// One template on the modes page: its symbol, title and second line, and a plus in the corner.
PressableItem {
    id: root
    accessibleName: preset.title || ""
    property var preset: ({})

    readonly property bool isHovered: hover.hovered
    implicitWidth: 160
    implicitHeight: Math.max(84, column.implicitHeight + 28)

    CardSurface { anchors.fill: parent; cornerRadius: 12; highlighted: root.isHovered }
    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10
        Rectangle {
            width: 28; height: 28; radius: 6
            color: kit.primaryAt(0.06)
            Symbol { anchors.centerIn: parent; name: root.preset.icon || ""; size: 16; tint: kit.primaryAt(0.5) }
        }
        Column {
            width: parent.width
            spacing: 3
            Text {
                id: title
                objectName: "presetTitle"
                width: parent.width
                text: root.preset.title || ""
                font.pixelSize: 14
                font.weight: Font.Medium
                color: kit.primary
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            // Title and second line wrap once (the row grows to fit); beyond that the tooltip has them.
            Text {
                id: subtitle
                objectName: "presetSubtitle"
                width: parent.width
                text: root.preset.subtitle || ""
                font.pixelSize: 12
                color: kit.tertiary
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
        }
    }
    Rectangle {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: 20; height: 20; radius: 10
        color: kit.primaryAt(0.06)
        Symbol { anchors.centerIn: parent; name: "plus"; size: 11; tint: root.isHovered ? kit.accent : kit.secondary }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    ToolTip.visible: hover.hovered && (title.truncated || subtitle.truncated)
    ToolTip.delay: 800
    ToolTip.text: (root.preset.title || "") + "\n" + (root.preset.subtitle || "")
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.activated() }
}
