import QtQuick
import QtQuick.Window

// The capsule's window: the capsule stands at the bottom inside a 16-point transparent margin.
Window {
    id: window
    required property QtObject viewModel
    required property QtObject soundWave
    property real contentOpacity: 1
    readonly property real fittingWidth: view.implicitWidth + 32
    readonly property real fittingHeight: view.implicitHeight + 32
    readonly property var maskItems: view.maskItems
    readonly property alias view: view

    width: 720
    height: 110
    color: "transparent"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    title: "Murvo capsule"

    RecordingIndicatorView {
        id: view
        objectName: "recordingIndicatorView"
        viewModel: window.viewModel
        soundWave: window.soundWave
        showsLabels: true
        width: implicitWidth
        height: implicitHeight
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        opacity: window.contentOpacity
    }
}
