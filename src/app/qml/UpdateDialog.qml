import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window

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

    Rectangle {
        id: card
        objectName: "updateCard"
        anchors.fill: parent
        radius: 16
        color: window.dark ? Qt.rgba(0.16, 0.16, 0.16, 1) : "white"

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

        Rectangle {
            id: pill
            objectName: "updateAction"
            visible: window.dialog.actionLabel.length > 0
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 28
            width: label.implicitWidth + 48
            height: label.implicitHeight + 20
            radius: height / 2
            color: window.dark ? "white" : "black"
            Text {
                id: label
                anchors.centerIn: parent
                text: window.dialog.actionLabel
                font.pixelSize: 13
                font.weight: Font.Medium
                color: window.dark ? "black" : "white"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: window.dialog.performAction()
            }
        }

        Item {
            objectName: "updateClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            width: 28
            height: 28
            Text {
                anchors.centerIn: parent
                text: "✕"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: window.dark ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(0, 0, 0, 0.55)
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: window.close()
            }
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: window.dialog.actionIsDefault
        onActivated: window.dialog.performAction()
    }
}
