import QtQuick
import QtQuick.Window

Window {
    id: window
    required property QtObject card
    property real contentOpacity: 1
    readonly property real fittingWidth: cardView.implicitWidth
    readonly property real fittingHeight: cardView.implicitHeight
    readonly property var maskItems: [cardView]

    width: 280
    height: 160
    color: "transparent"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    title: "Murvo prompt"

    PromptCard {
        id: cardView
        objectName: "promptCard"
        card: window.card
        width: window.width
        opacity: window.contentOpacity
    }
}
