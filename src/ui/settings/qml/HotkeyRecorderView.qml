import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The dictation hotkey as a full settings row: the label, then the field with the current keys
// (or the keys being pressed while recording) and its cancel or reset button, then the notes.
ColumnLayout {
    id: root
    property var recorder
    // Off where the caller names the shortcut itself (the onboarding's hotkey step).
    property bool showsLabel: true
    readonly property bool recording: recorder ? recorder.isRecording : false
    spacing: 4

    function containsScenePoint(point) {
        return field.contains(field.mapFromItem(null, point.x, point.y))
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        SettingsRowLabel {
            visible: root.showsLabel
            Layout.fillWidth: true
            icon: "keyboard"
            title: kit.text("錄製快捷鍵", kit.revision)
            detail: kit.text("按一下開始、再按一下結束；按住說話，放開就出字", kit.revision)
        }
        Item { visible: root.showsLabel; Layout.minimumWidth: 12 }
        PressableItem {
            id: field
            objectName: "recorderField"
            implicitWidth: fieldRow.implicitWidth + 12
            implicitHeight: 32
            focusRadius: 8
            accessibleName: kit.text("錄製快捷鍵", kit.revision)
            // The keyboard and the bus only start it: while recording, the keys pressed are the
            // new shortcut (Return or Space among them), and the cancel button ends it.
            onActivated: if (root.recorder && !root.recording) root.recorder.toggleRecording()
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: root.recording ? kit.accentAt(0.1) : (fieldHover.hovered ? kit.primaryAt(0.05) : "transparent")
                border.width: root.recording ? 1 : 0
                border.color: kit.accentAt(0.55)
                Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }
            }

            Row {
                id: fieldRow
                anchors.centerIn: parent
                spacing: 10
                KeycapRowView {
                    objectName: "recorderKeys"
                    anchors.verticalCenter: parent.verticalCenter
                    raised: true
                    parts: root.recorder ? (root.recording ? root.recorder.pendingDisplay : root.recorder.currentParts) : []
                    visible: parts.length > 0
                }
                Text {
                    objectName: "recorderWaiting"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.recording && root.recorder.pendingDisplay.length === 0
                    text: kit.text("錄製中⋯", kit.revision)
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: kit.secondary
                }
                PressableItem {
                    id: recorderButton
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    focusRadius: 8
                    accessibleName: kit.text(root.recording ? "取消" : "還原預設", kit.revision)
                    onActivated: root.recording ? root.recorder.cancel() : root.recorder.resetToDefault()
                    Symbol {
                        anchors.centerIn: parent
                        name: root.recording ? "xmark" : "arrow.counterclockwise"
                        size: root.recording ? 10 : 11
                        tint: kit.secondary
                    }
                    TapHandler {
                        objectName: "recorderButton"
                        onTapped: recorderButton.activated()
                    }
                    PointingHand {}
                }
            }
            HoverHandler { id: fieldHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: if (root.recorder) root.recorder.toggleRecording() }
        }
    }
    Repeater {
        model: root.recorder ? [root.recorder.conflictNote, root.recorder.mediaKeyHint, root.recorder.rejectionNote] : []
        Text {
            required property string modelData
            objectName: "recorderNote"
            Layout.fillWidth: true
            visible: modelData !== ""
            text: modelData
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: "#ff9500"
        }
    }
}
