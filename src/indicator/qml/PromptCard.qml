import QtQuick

// The prompt card: dot and title, close button, message, and its buttons. The card never takes
// the keyboard focus from the application being typed into, so its buttons are reached through
// the accessibility bus's press action and the mouse.
Rectangle {
    id: root
    required property QtObject card

    width: 280
    implicitWidth: 280
    implicitHeight: content.implicitHeight + 32
    height: implicitHeight
    radius: 12
    readonly property int maskRadius: 12
    color: Qt.rgba(0.12, 0.12, 0.13, 0.96)

    component CardButton: Rectangle {
        id: button
        property string label
        property real restFill: 0.04
        property real hoverFill: 0.1
        property real restText: 0.6
        property real hoverText: 0.9
        signal activated()
        implicitWidth: labelText.implicitWidth + 32
        implicitHeight: labelText.implicitHeight + 12
        radius: 6
        color: Qt.rgba(1, 1, 1, area.containsMouse ? hoverFill : restFill)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 0.5
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: if (enabled) activated()
        Text {
            id: labelText
            anchors.centerIn: parent
            text: button.label
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, area.containsMouse ? button.hoverText : button.restText)
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.activated()
        }
    }

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: Math.max(headerRow.implicitHeight, 22)
            Row {
                id: headerRow
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                Rectangle { width: 16; height: 16; radius: 8; color: ui.accent; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "cardTitle"
                    text: root.card.title
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "white"
                    width: Math.min(implicitWidth, content.width - 24 - 30)
                    // A title longer than the line (another language's) wraps; the card grows.
                    wrapMode: Text.Wrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Rectangle {
                objectName: "cardCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                radius: 11
                color: Qt.rgba(1, 1, 1, closeArea.containsMouse ? 0.15 : 0.06)
                Accessible.role: Accessible.Button
                Accessible.name: ui.text("關閉視窗")
                Accessible.onPressAction: root.card.close()
                Symbol { anchors.centerIn: parent; name: "xmark"; size: 9; tint: Qt.rgba(1, 1, 1, closeArea.containsMouse ? 0.8 : 0.4) }
                MouseArea {
                    id: closeArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.card.close()
                }
            }
        }
        Text {
            objectName: "cardMessage"
            width: parent.width
            text: root.card.message
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            CardButton {
                objectName: "cardSecondaryButton"
                visible: root.card.hasSecondary
                label: root.card.secondaryLabel
                onActivated: root.card.activateSecondary()
            }
            CardButton {
                objectName: "cardActionButton"
                label: root.card.actionLabel
                restFill: 0.1
                hoverFill: 0.18
                restText: 1
                hoverText: 1
                onActivated: root.card.activateAction()
            }
        }
    }
}
