import QtQuick

// A row that opens something: the current value (at most 260 pt, shortened in the middle) and
// a chevron. The whole row is clickable.
SettingsRow {
    id: root
    property string value
    signal activated()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) root.activated()
    Keys.onSpacePressed: if (enabled) root.activated()
    Keys.onReturnPressed: if (enabled) root.activated()
    Keys.onEnterPressed: if (enabled) root.activated()

    Row {
        spacing: 6
        Text {
            objectName: "rowValue"
            text: root.value
            width: Math.min(implicitWidth, 260)
            elide: Text.ElideMiddle
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 14
            color: kit.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Symbol {
            objectName: "rowChevron"
            name: "chevron.right"
            size: 12
            tint: kit.tertiary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    // Over the whole row, not inside the value slot that takes the row's other children.
    Item {
        parent: root
        anchors.fill: parent
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.activated() }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        FocusRing { target: root; anchors.fill: parent; anchors.margins: 1; cornerRadius: 4 }
    }
}
