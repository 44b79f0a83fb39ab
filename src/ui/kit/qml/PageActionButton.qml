import QtQuick

// The pill button of a page header: symbol, title and an optional shortcut hint on a card
// surface that rises while hovered.
PressableItem {
    id: root
    accessibleName: kit.text(titleKey, kit.revision)
    property string titleKey
    property string icon
    property string shortcutHint
    // A key sequence such as "Ctrl+N"; empty for none.
    property string shortcut
    readonly property bool isHovered: hover.hovered

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 32

    CardSurface {
        anchors.fill: parent
        cornerRadius: 8
        highlighted: root.isHovered
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            name: root.icon
            size: 12
            visible: root.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "actionTitle"
            text: kit.text(root.titleKey, kit.revision)
            font.pixelSize: 13
            font.weight: Font.Medium
            color: kit.primary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "actionHint"
            text: root.shortcutHint
            visible: root.shortcutHint !== ""
            font.pixelSize: 11
            color: kit.tertiary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.activated() }
    Shortcut {
        objectName: "actionShortcut"
        enabled: root.shortcut !== ""
        sequence: root.shortcut
        onActivated: root.activated()
    }
}
