import QtQuick
import QtQuick.Controls.Basic
import "qrc:/Murvo/Kit/qml"

// Covers the whole main window while the service requires a newer version: a dimmed backdrop
// that takes every click and a card that waits for the update, then offers the restart.
Item {
    id: overlay
    required property QtObject model
    property color accent: "#6e56cf"
    property url appIcon

    visible: opacity > 0
    opacity: model.visible ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200 } }
    // Each time it comes on screen without a ready update, the updater looks for one.
    onVisibleChanged: if (visible) model.appeared()
    Component.onCompleted: if (visible) model.appeared()

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons }
    }

    Rectangle {
        objectName: "overlayCard"
        anchors.centerIn: parent
        width: 340
        height: column.implicitHeight + 56
        radius: 16
        color: systemPalette.window
        SystemPalette { id: systemPalette }

        Column {
            id: column
            x: 28
            y: 28
            width: parent.width - 56
            spacing: 16
            Image {
                visible: overlay.appIcon.toString().length > 0
                source: overlay.appIcon
                width: 56
                height: 56
                fillMode: Image.PreserveAspectFit
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Column {
                width: parent.width
                spacing: 6
                Text {
                    objectName: "overlayTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: overlay.model.title
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "overlayMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: text.length > 0
                    text: overlay.model.message
                    font.pixelSize: 12
                    opacity: 0.6
                }
            }
            ProminentButton {
                objectName: "overlayRestart"
                visible: overlay.model.ready
                width: parent.width
                height: 36
                text: overlay.model.restartLabel
                font.pixelSize: 13
                font.weight: Font.Medium
                fill: overlay.accent
                onClicked: overlay.model.restart()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            // Nothing will arrive on an install without an updater: it says how to update and
            // offers a way out instead of waiting.
            Column {
                visible: !overlay.model.ready && !overlay.model.canUpdateItself
                width: parent.width
                spacing: 12
                Text {
                    objectName: "overlayManualUpdate"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: overlay.model.manualUpdateText
                    font.pixelSize: 12
                }
                PushButton {
                    objectName: "overlayQuit"
                    width: parent.width
                    height: 36
                    text: overlay.model.quitLabel
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    onClicked: overlay.model.quit()
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
            Column {
                objectName: "overlayWaitingRow"
                visible: !overlay.model.ready && overlay.model.canUpdateItself
                width: parent.width
                spacing: 8
                BusyIndicator {
                    objectName: "overlaySpinner"
                    running: parent.visible
                    width: 20
                    height: 20
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Text {
                    objectName: "overlayWaiting"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: overlay.model.waitingText
                    font.pixelSize: 11
                    opacity: 0.6
                }
            }
        }
    }
}
