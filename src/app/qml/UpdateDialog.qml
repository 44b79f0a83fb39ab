import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import "qrc:/Murvo/Kit/qml"

// The update dialog: a 380 × 180 floating card with the state's title, second line, a spinner
// while something runs, at most one pill-shaped action and a close button.
Window {
    id: window
    required property QtObject dialog
    property bool dark: false

    width: 380
    height: 180
    color: "transparent"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    title: "Murvo Voice"

    // A drawn ring for the keyboard focus: this window has no kit style to take one from.
    component FocusFrame: Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: parent.radius + 3
        color: "transparent"
        border.width: 2
        border.color: window.dark ? "white" : "black"
        visible: parent.parent.visualFocus
    }

    Rectangle {
        id: card
        objectName: "updateCard"
        anchors.fill: parent
        radius: 16
        color: window.dark ? Qt.rgba(0.16, 0.16, 0.16, 1) : "white"

        // Drags the frameless window by its card.
        MouseArea {
            anchors.fill: parent
            onPressed: window.startSystemMove()
        }

        Column {
            x: 28
            y: 28
            width: parent.width - 56
            spacing: window.dialog.spacing
            Text {
                objectName: "updateTitle"
                text: window.dialog.title
                visible: text.length > 0
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: window.dark ? "white" : "black"
            }
            Text {
                objectName: "updateDetail"
                text: window.dialog.detail
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                maximumLineCount: window.dialog.detailMaxLines > 0 ? window.dialog.detailMaxLines : 1000
                elide: Text.ElideRight
                font.pixelSize: window.dialog.detailMaxLines > 0 ? 12 : 13
                color: window.dark ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(0, 0, 0, 0.55)
            }
            BusyIndicator {
                objectName: "updateSpinner"
                visible: window.dialog.busy
                running: visible
                width: 20
                height: 20
            }
        }

        PushButton {
            id: pill
            objectName: "updateAction"
            visible: window.dialog.actionLabel.length > 0
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 28
            width: label.implicitWidth + 48
            height: label.implicitHeight + 20
            padding: 0
            text: window.dialog.actionLabel
            Accessible.name: text
            onClicked: window.dialog.performAction()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                radius: height / 2
                color: window.dark ? "white" : "black"
                FocusFrame {}
            }
            contentItem: Text {
                id: label
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: window.dialog.actionLabel
                font.pixelSize: 13
                font.weight: Font.Medium
                color: window.dark ? "black" : "white"
            }
        }

        PushButton {
            id: closeButton
            objectName: "updateClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            width: 28
            height: 28
            padding: 0
            // The window's engine carries no interface-language table: the name is the source text.
            Accessible.name: "關閉視窗"
            onClicked: window.close()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                radius: 6
                color: "transparent"
                FocusFrame {}
            }
            contentItem: Text {
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "✕"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: window.dark ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(0, 0, 0, 0.55)
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        // Return on the focused close button closes instead.
        enabled: window.dialog.actionIsDefault && !closeButton.activeFocus
        onActivated: window.dialog.performAction()
    }
}
