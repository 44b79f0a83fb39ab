import QtQuick

// The search field of the list pages. The clear button shows while the text has any character.
Item {
    id: root
    property string placeholder
    property alias text: input.text
    implicitWidth: 240
    implicitHeight: 32

    CardSurface { anchors.fill: parent; cornerRadius: 8 }
    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6
        Symbol {
            name: "magnifyingglass"
            size: 13
            tint: kit.secondary
            anchors.verticalCenter: parent.verticalCenter
        }
        TextInput {
            id: input
            objectName: "searchInput"
            width: parent.width - 13 - 6 - (clear.visible ? 13 + 6 : 0)
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 14
            color: kit.primary
            clip: true
            selectByMouse: true
            // A plain text input is left out of the Tab order unless it asks to be in it.
            activeFocusOnTab: true
            // A plain text input is hidden from the accessibility service unless it says what it is.
            Accessible.role: Accessible.EditableText
            Accessible.name: kit.text(root.placeholder, kit.revision)
            Accessible.editable: true
            Text {
                objectName: "searchPlaceholder"
                text: kit.text(root.placeholder, kit.revision)
                visible: input.text === ""
                font: input.font
                color: kit.tertiary
            }
        }
        PressableItem {
            id: clear
            objectName: "searchClear"
            visible: input.text !== ""
            width: 13
            height: 13
            anchors.verticalCenter: parent.verticalCenter
            accessibleName: kit.text("清除搜尋", kit.revision)
            focusRadius: 6.5
            onActivated: input.text = ""
            Symbol { anchors.fill: parent; name: "xmark.circle.fill"; size: 13; tint: kit.secondary }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: clear.activated() }
            function activate() { activated() }
        }
    }
}
