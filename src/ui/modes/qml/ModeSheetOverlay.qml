import QtQuick

// The mode sheet over the whole main window: a dimmed backdrop and, sliding in from the
// trailing edge, the mode editor or a template preview, whichever `sheet` (a ModeSheetState)
// names. Esc or a click on the backdrop closes it. Lets every click through while closed.
Item {
    id: root
    property var sheet
    anchors.fill: parent
    readonly property bool isOpen: !!sheet && sheet.isOpen
    enabled: isOpen
    focus: isOpen

    Keys.onEscapePressed: (event) => {
        if (root.isOpen) {
            root.sheet.dismiss()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    // Esc reaches the sheet even while a field of the editor has the focus.
    Shortcut {
        sequence: "Esc"
        enabled: root.isOpen
        context: Qt.WindowShortcut
        onActivated: root.sheet.dismiss()
    }

    Rectangle {
        id: backdrop
        objectName: "sheetBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.2)
        opacity: root.isOpen ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    // Only the dimmed part beside the panel closes the sheet. It takes the press itself (a tap
    // handler would let the page below see it too), so a click over a card closes the sheet
    // and does not open that card; hover stays off the page as well.
    MouseArea {
        objectName: "backdropHitArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: panel.left
        visible: root.isOpen
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onClicked: (mouse) => { if (mouse.button === Qt.LeftButton) root.sheet.dismiss() }
        onWheel: (wheel) => wheel.accepted = true
    }

    // The panel's shadow towards the page.
    Rectangle {
        anchors.right: panel.left
        width: 20
        height: panel.height
        visible: panel.visible
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.15) }
        }
    }
    Rectangle {
        id: panel
        objectName: "sheetPanel"
        width: 380
        height: parent.height
        x: root.isOpen ? parent.width - width : parent.width + 24
        visible: root.isOpen || x < parent.width
        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        color: kit.pageBackground
        clip: true

        // Takes every press, hover and wheel on the panel that its content leaves, so none
        // reaches the page below.
        MouseArea {
            objectName: "panelHitArea"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }

        Loader {
            objectName: "sheetContent"
            anchors.fill: parent
            sourceComponent: !root.sheet ? null
                             : root.sheet.editor ? editorComponent
                             : root.sheet.previewingPreset !== "" ? previewComponent : null
        }
    }

    Component {
        id: editorComponent
        ModeDetailView {
            objectName: "modeEditor"
            editor: root.sheet.editor
            onCloseClicked: root.sheet.dismiss()
        }
    }
    Component {
        id: previewComponent
        PresetPreviewView {
            objectName: "presetPreview"
            preview: root.sheet.preview
            onApplyClicked: root.sheet.applyPreset()
            onCloseClicked: root.sheet.closePreview()
        }
    }
}
