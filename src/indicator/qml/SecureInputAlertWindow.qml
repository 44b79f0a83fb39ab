import QtQuick
import QtQuick.Window

// The secure-input alert: the program's mark and name, a title, the message, "前往處理" for a
// named culprit, and a close button. It can be dragged by its background.
Window {
    id: window
    required property QtObject alert
    property real contentOpacity: 1
    readonly property real fittingWidth: 360
    readonly property real fittingHeight: box.implicitHeight
    readonly property var maskItems: [box]
    readonly property color orange: "#ff9500"

    width: 360
    height: box.implicitHeight
    color: "transparent"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    title: "Murvo secure input"

    Rectangle {
        id: box
        objectName: "alertBox"
        width: 360
        implicitHeight: Math.max(texts.implicitHeight, 24) + 28
        height: implicitHeight
        radius: 12
        readonly property int maskRadius: 12
        color: Qt.rgba(0.16, 0.16, 0.17, 0.97)
        border.color: Qt.rgba(1, 0.58, 0, 0.3)
        border.width: 0.5
        opacity: window.contentOpacity

        // Drags the alert by its background.
        MouseArea {
            anchors.fill: parent
            onPressed: window.startSystemMove()
        }
        Symbol { x: 14; y: 16; name: "exclamationmark.triangle.fill"; size: 16; tint: window.orange }
        Column {
            id: texts
            x: 40
            y: 14
            width: 260
            spacing: 3
            Row {
                spacing: 5
                opacity: 0.45
                bottomPadding: 2
                Symbol { name: "murvo.mark"; size: 11; anchors.verticalCenter: parent.verticalCenter }
                Text { text: window.alert.displayName; font.pixelSize: 10; font.weight: Font.Medium; color: "white" }
            }
            Text {
                objectName: "alertTitle"
                text: window.alert.title
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                objectName: "alertMessage"
                width: parent.width
                text: window.alert.message
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            Item { width: 1; height: 4; visible: goButton.visible }
            GoButton {
                id: goButton
                objectName: "alertGoButton"
                visible: window.alert.showsGoButton
                label: window.alert.goLabel
                onActivated: window.alert.goToCulprit()
            }
        }
        Item {
            objectName: "alertCloseButton"
            x: 360 - 14 - 16
            y: 14
            width: 16
            height: 16
            Accessible.role: Accessible.Button
            Accessible.name: ui.text("關閉視窗")
            Accessible.onPressAction: window.alert.close()
            Symbol { anchors.centerIn: parent; name: "xmark"; size: 10; tint: Qt.rgba(1, 1, 1, 0.6) }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: window.alert.close() }
        }
    }
}
