import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// One mode on the modes page: its applications or icon, name, binding summary, hotkey badge
// (a menu button while hovered), default border and the dragged and just-dropped looks. The
// card changes nothing itself; every action is a signal. From the keyboard Space or Return
// opens it like a click, and the Menu key or Shift+F10 opens its menu like a right click.
PressableItem {
    id: root
    accessibleName: card.name || ""
    focusRadius: 12
    onActivated: root.tapped()
    Keys.onMenuPressed: openMenuBelow()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            openMenuBelow()
            event.accepted = true
        }
    }
    property var card: ({})
    // The floating copy of a drag has no menu.
    property bool hasMenu: true
    signal tapped()
    signal editRequested()
    signal setDefaultRequested()
    signal toggleEnabledRequested()
    signal deleteRequested()

    readonly property bool isHovered: hover.hovered
    // The menu button takes the badge's place while hovered, and while the keyboard is on the
    // card or on the button itself, so Tab reaches it from the card.
    readonly property bool showsMenuButton: hasMenu && (isHovered || activeFocus || menuButton.activeFocus)
    readonly property bool isEnabled: card.isEnabled === undefined ? true : card.isEnabled
    implicitWidth: 160
    implicitHeight: Math.max(84, label.implicitHeight + 28)

    function openDeleteAlert() { deleteAlert.open() }
    // The menu from the keyboard, under the card's top left instead of at the pointer.
    function openMenuBelow() { if (root.hasMenu) popupMenuBelow(menu) }

    Item {
        id: face
        anchors.fill: parent
        opacity: root.card.isDragging ? 0.35 : (root.isEnabled ? 1 : 0.5)
        scale: root.card.isJustDropped ? 1.04 : 1
        Behavior on scale { SpringAnimation { spring: 3; damping: 0.3 } }

        CardSurface { anchors.fill: parent; cornerRadius: 12; highlighted: root.isHovered }
        Rectangle {
            objectName: "defaultBorder"
            anchors.fill: parent
            visible: !!root.card.isDefault
            radius: 12
            color: "transparent"
            border.width: 1.5
            border.color: kit.accentAt(0.75)
        }
        Column {
            id: label
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10
            Row {
                objectName: "cardIcons"
                spacing: -6
                height: 28
                Repeater {
                    model: root.card.iconKind === "apps" ? root.card.appIcons : []
                    AppIcon { required property var modelData; icon: modelData; size: 28 }
                }
                Rectangle {
                    objectName: "extraApps"
                    visible: root.card.iconKind === "apps" && root.card.extraApps > 0
                    width: 28; height: 28; radius: 14
                    color: kit.primaryAt(0.06)
                    Text {
                        anchors.centerIn: parent
                        text: "+" + root.card.extraApps
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: kit.tertiary
                    }
                }
                Rectangle {
                    visible: root.card.iconKind === "icon" || root.card.iconKind === "globe" || root.card.iconKind === "initial"
                    width: 28; height: 28
                    radius: root.card.iconKind === "icon" ? 6 : 14
                    color: kit.primaryAt(0.06)
                    Symbol {
                        anchors.centerIn: parent
                        visible: root.card.iconKind !== "initial"
                        name: root.card.iconKind === "icon" ? root.card.iconName : (root.card.iconKind === "globe" ? "globe" : "")
                        size: 14
                        tint: kit.secondary
                    }
                    Text {
                        objectName: "cardInitial"
                        anchors.centerIn: parent
                        visible: root.card.iconKind === "initial"
                        text: root.card.initial || ""
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: kit.secondary
                    }
                }
            }
            Column {
                width: parent.width
                spacing: 3
                Text {
                    id: cardName
                    objectName: "cardName"
                    width: parent.width
                    text: root.card.name || ""
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: kit.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: cardSummary
                    objectName: "cardSummary"
                    width: parent.width
                    text: root.card.summary || " "
                    font.pixelSize: 12
                    color: kit.tertiary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        Rectangle {
            objectName: "hotkeyBadge"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            visible: opacity > 0
            opacity: !root.isHovered && !root.showsMenuButton && !!root.card.hasBadge ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            width: badgeText.implicitWidth + 12
            height: badgeText.implicitHeight + 4
            radius: 4
            color: kit.primaryAt(0.06)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: root.card.badge || ""
                font.pixelSize: 10
                font.weight: Font.Medium
                color: kit.secondary
            }
        }
        PressableItem {
            id: menuButton
            objectName: "menuButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            visible: opacity > 0
            opacity: root.showsMenuButton ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            width: 20; height: 20
            focusRadius: 4
            accessibleName: kit.text("更多操作", kit.revision)
            onActivated: root.openMenuBelow()
            Rectangle { anchors.fill: parent; radius: 4; color: kit.primaryAt(0.06) }
            Symbol { anchors.centerIn: parent; name: "ellipsis"; size: 12; tint: kit.secondary }
            // Takes the click for itself, so the card underneath does not open the editor too.
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: menu.popup() }
        }
    }
    Rectangle {
        objectName: "draggingOutline"
        anchors.fill: parent
        visible: !!root.card.isDragging
        radius: 12
        color: "transparent"
        border.width: 1.5
        border.color: kit.primaryAt(0.3)
    }
    Rectangle {
        objectName: "droppedOutline"
        anchors.fill: parent
        visible: !!root.card.isJustDropped && !root.card.isDefault
        scale: face.scale
        radius: 12
        color: "transparent"
        border.width: 2
        border.color: kit.accentAt(0.6)
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    // A name or summary cut short shows whole on hover.
    ToolTip.visible: hover.hovered && root.hasMenu && (cardName.truncated || cardSummary.truncated)
    ToolTip.delay: 800
    ToolTip.text: (root.card.name || "") + (root.card.summary ? "\n" + root.card.summary : "")
    // Taps here and on every control that opens the sheet or a popup own their press: a tap
    // that only watched the press would let its release go on to whatever just opened under
    // the pointer (the sheet's backdrop closed the sheet again, a template under the sheet
    // opened its preview).
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; acceptedButtons: Qt.LeftButton; onTapped: root.tapped() }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; acceptedButtons: Qt.RightButton; enabled: root.hasMenu; onTapped: menu.popup() }

    Menu {
        id: menu
        objectName: "cardMenu"
        MenuEntry { objectName: "menuEdit"; text: kit.text("編輯", kit.revision); onTriggered: root.editRequested() }
        MenuEntry {
            objectName: "menuToggleEnabled"
            text: kit.text(root.isEnabled ? "停用" : "啟用", kit.revision)
            onTriggered: root.toggleEnabledRequested()
        }
        MenuEntry {
            objectName: "menuSetDefault"
            text: kit.text(root.card.isDefault ? "取消預設" : "設為預設", kit.revision)
            onTriggered: root.setDefaultRequested()
        }
        MenuSeparator {}
        MenuEntry { objectName: "menuDelete"; text: kit.text("刪除", kit.revision); onTriggered: deleteAlert.open() }
    }
    Dialog {
        id: deleteAlert
        objectName: "deleteAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: kit.textWith("確定要刪除「%1」？", root.card.name || "", kit.revision)
        footer: DialogButtonBox {
            PushButton { objectName: "alertCancel"; text: kit.text("取消", kit.revision); DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            PushButton { objectName: "alertDelete"; text: kit.text("刪除", kit.revision); DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole
                     onClicked: { deleteAlert.close(); root.deleteRequested() } }
        }
    }
}
