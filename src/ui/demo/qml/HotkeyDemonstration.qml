import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// The hotkey step's stage: a key cap that reacts to the step's phase, a hint, and below either
// the accessibility settings picture (while the permission is missing) or the user's tool
// window, which lights its capsule when the key arrives and offers the practice text to copy.
Item {
    id: root
    objectName: "hotkeyDemonstration"
    property string shortcutName: ""
    property string tool: "claude"
    property string resultText: ""
    // "needsPermission", "waiting", "detected" or "recordingShortcut"
    property string phase: "needsPermission"
    property real t: 0
    property bool isPreview: false
    property bool dark: kit.dark

    readonly property var pal: DemoUi.palette(dark)
    readonly property bool animate: !DemoUi.reduceMotion
    readonly property alias stage: stage

    HotkeyDemoModel {
        id: stage
        phase: root.phase
        shortcutName: root.shortcutName
        resultText: root.resultText
        isPreview: root.isPreview
    }
    function paint(key) { return key === "clear" ? "transparent" : pal[key] }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        // Key cap
        Item {
            id: key
            objectName: "hotkeyKey"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Math.max(120, keyText.implicitWidth + 56)
            implicitHeight: 84
            opacity: stage.keyOpacity
            transform: Translate { y: stage.keyPress; Behavior on y { enabled: root.animate; NumberAnimation { duration: 160; easing.type: Easing.OutQuad } } }
            Behavior on opacity { enabled: root.animate; NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }

            Rectangle {
                objectName: "hotkeyHalo"
                anchors.fill: parent
                anchors.margins: -6
                radius: 19 + 3
                color: "transparent"
                border.width: 6
                border.color: root.pal.onboardingBlueWash
                opacity: stage.haloOpacity
            }
            Rectangle {
                objectName: "hotkeyShadow"
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: -3
                radius: 16
                color: Qt.rgba(0, 0, 0, root.dark ? 0.4 : 0.14)
                visible: stage.keyShadow
            }
            Rectangle {
                objectName: "hotkeyFace"
                anchors.fill: parent
                radius: 16
                color: root.paint(stage.keyFace)
                border.width: stage.borderDashed ? 0 : stage.borderWidth
                border.color: root.paint(stage.borderColor)
            }
            // The dashed edge while a new shortcut is being recorded.
            Canvas {
                objectName: "hotkeyDashedEdge"
                anchors.fill: parent
                visible: stage.borderDashed
                property color stroke: root.paint(stage.borderColor)
                onStrokeChanged: requestPaint()
                onVisibleChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = stroke
                    ctx.lineWidth = stage.borderWidth
                    ctx.setLineDash([4 / stage.borderWidth, 3 / stage.borderWidth])
                    const w = stage.borderWidth / 2
                    ctx.beginPath()
                    ctx.roundedRect(w, w, width - 2 * w, height - 2 * w, 16 - w, 16 - w)
                    ctx.stroke()
                }
            }
            Text {
                id: keyText
                objectName: "hotkeyKeyText"
                anchors.centerIn: parent
                text: stage.keyText
                font.pixelSize: 30
                font.weight: Font.DemiBold
                font.family: "monospace"
                color: root.paint(stage.keyTextColor)
            }
        }
        Text {
            objectName: "hotkeyHint"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            text: stage.hintText === " " ? " " : kit.text(stage.hintText, kit.revision)
            font.pixelSize: 13
            font.weight: stage.hintStrong ? Font.DemiBold : Font.Normal
            color: root.paint(stage.hintColor)
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            AccessibilitySettingsMock {
                anchors.left: parent.left
                anchors.right: parent.right
                dark: root.dark
                opacity: stage.showsSettings ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { enabled: root.animate; NumberAnimation { duration: 160 } }
            }
            OnboardingDemoWindow {
                anchors.fill: parent
                dark: root.dark
                script: DemoUi.script("toolPrompt", root.tool)
                t: 0
                opacity: stage.showsSettings ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { enabled: root.animate; NumberAnimation { duration: 160 } }
                liveCapsule: capsule
                composerText: stage.showsResult ? root.resultText : undefined
                trailingAccessory: stage.showsResult ? copyButton : null
            }
        }
    }

    Component {
        id: capsule
        StageCapsule {
            // Before the key arrives it only keeps its place, so the window does not jump.
            t: stage.capsuleShown ? root.t : 0
            opacity: stage.capsuleShown ? 1 : 0
        }
    }
    Component {
        id: copyButton
        PressableItem {
            id: copyControl
            objectName: "copyButton"
            implicitWidth: copyRow.implicitWidth
            implicitHeight: copyRow.implicitHeight
            focusRadius: 3
            accessibleName: copyLabel.text
            onActivated: stage.copy()
            Row {
                id: copyRow
                spacing: 4
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: stage.copied ? "checkmark" : "doc.on.doc"
                    size: 11
                    tint: root.pal.onboardingMutedInk
                }
                Text {
                    id: copyLabel
                    objectName: "copyLabel"
                    text: kit.text(stage.copied ? "已複製" : "複製", kit.revision)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: root.pal.onboardingMutedInk
                }
            }
            TapHandler { onTapped: copyControl.activated() }
            PointingHand {}
        }
    }
}
