import QtQuick
import QtQuick.Controls.Basic
import "qrc:/Murvo/Kit/qml"

// The one-line card at the top of the main window's pages while an update downloads, waits for a
// restart or restarts. `accent` is the brand colour of the window it sits in.
Rectangle {
    id: banner
    required property QtObject model
    property color accent: "#6e56cf"

    visible: model.visible
    implicitHeight: row.implicitHeight + 24
    radius: 10
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.06)
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.2)
    border.width: 0.5

    Row {
        id: row
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12
        BusyIndicator {
            objectName: "bannerSpinner"
            visible: banner.model.busy
            running: visible
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "bannerIcon"
            visible: !banner.model.busy
            text: "↻"
            font.pixelSize: 14
            color: banner.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            spacing: 2
            width: row.width - 28 - (restart.visible ? restart.width + 12 : 0)
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "bannerTitle"
                text: banner.model.title
                font.pixelSize: 13
                font.weight: Font.Medium
            }
            Text {
                objectName: "bannerSubtitle"
                text: banner.model.subtitle
                visible: text.length > 0
                font.pixelSize: 11
                opacity: 0.6
            }
        }
        ProminentButton {
            id: restart
            objectName: "bannerRestart"
            visible: banner.model.hasRestartButton
            text: banner.model.restartLabel
            font.pixelSize: 11
            font.weight: Font.Medium
            anchors.verticalCenter: parent.verticalCenter
            fill: banner.accent
            onClicked: banner.model.restart()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
