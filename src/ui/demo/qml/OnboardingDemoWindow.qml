import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// A small picture of another application: title bar, messages, a live area and the composer
// field. With a script that has raw words (and no live capsule) it plays the dictation story
// on `t`; otherwise its caller drives it with `liveCapsule` and `composerText`.
Item {
    id: root
    objectName: "demoWindow"
    property var script: DemoUi.script("toolPrompt", "claude")
    property real t: 0
    property real exit: 0
    property Component liveCapsule: null
    property var composerText: undefined
    property bool highlight: false
    property Component trailingAccessory: null
    property bool scrollableResult: false
    property bool dark: kit.dark

    readonly property var pal: DemoUi.palette(dark)
    readonly property string rawText: script.scripted ? kit.text(script.raw, kit.revision) : ""
    readonly property string polishedText: script.scripted ? kit.text(script.polished, kit.revision) : ""
    readonly property bool scripted: script.scripted && liveCapsule === null
    readonly property var frame: scripted ? DemoUi.storyFrame(t, rawText, polishedText) : null
    readonly property bool hasComposerText: composerText !== undefined && composerText !== null
    readonly property var fieldText: scripted ? (frame.hasText ? frame.answerText : null)
                                              : (hasComposerText ? String(composerText) : null)
    readonly property bool fieldActive: scripted ? frame.hasText : (hasComposerText || highlight)
    readonly property real exitEase: DemoUi.exitProgress(exit)
    readonly property real answerOpacity: scripted ? frame.answerOpacity : 1

    // Shadow: a few widening rings 12 pt below, fading out over the blur radius.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            readonly property real spread: 24 * (index + 1) / 3
            x: -spread / 2
            y: 12 - spread / 2
            width: root.width + spread
            height: root.height + spread
            radius: 14 + spread / 2
            color: "transparent"
            border.width: spread
            border.color: Qt.rgba(0, 0, 0, (root.dark ? 0.45 : 0.12) / 6)
        }
    }
    Rectangle {
        id: surface
        objectName: "demoWindowSurface"
        anchors.fill: parent
        radius: 14
        color: root.pal.onboardingSurface
        border.width: 1
        border.color: root.pal.onboardingHairline
        clip: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 1
            spacing: 0

            // Title bar
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 38
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 7
                    Repeater {
                        model: root.dark ? ["#3f3f46", "#71717a", "#a1a1aa"] : ["#d4d4d8", "#a1a1aa", "#71717a"]
                        Rectangle {
                            required property string modelData
                            width: 10; height: 10; radius: 5
                            color: modelData
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Row {
                        spacing: 6
                        OnboardingToolIcon {
                            visible: root.script.headerTool !== ""
                            tool: root.script.headerTool || "other"
                            size: 16
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "demoWindowTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.script.headerTool !== ""
                                  ? kit.text(DemoUi.toolName(root.script.headerTool), kit.revision)
                                  : kit.text(root.script.channelTitle, kit.revision)
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: root.pal.onboardingMutedInk
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Item {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 1
                        Loader {
                            objectName: "trailingAccessory"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            sourceComponent: root.trailingAccessory
                        }
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: root.pal.onboardingHairline
                opacity: 0.6
            }
            // Body
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 16
                spacing: 16

                Repeater {
                    model: root.script.messages
                    RowLayout {
                        required property var modelData
                        objectName: "demoMessage"
                        Layout.fillWidth: true
                        spacing: 10
                        Item {
                            Layout.alignment: Qt.AlignTop
                            width: 28; height: 28
                            Rectangle {
                                anchors.fill: parent
                                visible: modelData.tool === ""
                                radius: 8
                                gradient: Gradient {
                                    GradientStop { position: 0; color: Qt.lighter(modelData.color, 1.25) }
                                    GradientStop { position: 1; color: modelData.color }
                                }
                                Text {
                                    anchors.centerIn: parent
                                    text: modelData.letter
                                    color: "white"
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                }
                            }
                            OnboardingToolIcon {
                                visible: modelData.tool !== ""
                                tool: modelData.tool || "other"
                                size: 28
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            Row {
                                spacing: 6
                                Text {
                                    objectName: "demoMessageName"
                                    text: modelData.lookUpName ? kit.text(modelData.name, kit.revision) : modelData.name
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: root.pal.onboardingInk
                                }
                                Text {
                                    anchors.baseline: parent.children[0].baseline
                                    text: modelData.time
                                    font.pixelSize: 11
                                    color: root.pal.onboardingFaintInk
                                }
                            }
                            Text {
                                objectName: "demoMessageText"
                                Layout.fillWidth: true
                                text: kit.text(modelData.text, kit.revision)
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: root.pal.onboardingMutedInk
                            }
                        }
                    }
                }
                Item { Layout.fillHeight: true }

                // Live area: the caller's capsule, or the scripted transcript card.
                Loader {
                    objectName: "liveCapsule"
                    Layout.alignment: Qt.AlignHCenter
                    active: root.liveCapsule !== null
                    visible: active
                    sourceComponent: root.liveCapsule
                }
                Column {
                    objectName: "transcriptCard"
                    Layout.fillWidth: true
                    visible: root.scripted
                    spacing: 8
                    opacity: root.scripted ? root.frame.cardOpacity : 0
                    scale: 0.92 + 0.08 * opacity
                    Rectangle {
                        objectName: "transcriptChip"
                        anchors.horizontalCenter: parent.horizontalCenter
                        height: 24
                        width: Math.min(parent.width, chipText.implicitWidth + 20)
                        radius: 12
                        color: Qt.rgba(root.pal.onboardingInk.r, root.pal.onboardingInk.g, root.pal.onboardingInk.b, 0.05)
                        opacity: root.scripted && root.frame.rawText.length > 0 ? 1 : 0
                        Text {
                            id: chipText
                            objectName: "transcriptText"
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 20)
                            elide: Text.ElideRight
                            text: root.scripted ? root.frame.rawText : ""
                            font.pixelSize: 12
                            font.strikeout: root.scripted && root.frame.polishing > 0.5
                            color: root.pal.onboardingGrayInk
                            opacity: root.scripted ? 1 - 0.45 * root.frame.polishing : 1
                        }
                    }
                    StageCapsule {
                        anchors.horizontalCenter: parent.horizontalCenter
                        t: root.t
                        polishing: root.scripted ? root.frame.polishing : 0
                        done: root.scripted ? root.frame.done : 0
                    }
                }

                // Composer field
                Rectangle {
                    objectName: "composerField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(40, fieldContent.implicitHeight + 22)
                    radius: 10
                    color: root.dark ? Qt.rgba(0.11, 0.11, 0.11, 0.6) : Qt.rgba(247 / 255, 247 / 255, 248 / 255, 0.6)
                    border.width: root.fieldActive ? 0 : 1
                    border.color: root.pal.onboardingHairline
                    property bool active: root.fieldActive

                    Rectangle {
                        objectName: "composerRing"
                        anchors.fill: parent
                        radius: parent.radius
                        color: "transparent"
                        border.width: 2
                        border.color: root.pal.onboardingPrimaryFill
                        opacity: root.fieldActive ? 1 : 0
                    }
                    Item {
                        id: fieldContent
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        anchors.topMargin: 11
                        anchors.bottomMargin: 11
                        implicitHeight: root.fieldText !== null && root.scrollableResult ? 112
                                        : Math.max(answer.implicitHeight, placeholder.implicitHeight, 16)

                        ScrollView {
                            objectName: "composerScroll"
                            anchors.fill: parent
                            visible: root.fieldText !== null && root.scrollableResult
                            TextEdit {
                                objectName: "composerScrollText"
                                width: fieldContent.width
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                text: root.fieldText !== null ? root.fieldText : ""
                                font.pixelSize: 15
                                color: root.pal.onboardingInk
                            }
                        }
                        Row {
                            spacing: 2
                            width: parent.width
                            Text {
                                id: answer
                                objectName: "composerText"
                                visible: root.fieldText !== null && !root.scrollableResult
                                width: Math.min(implicitWidth, parent.width - 4)
                                text: root.fieldText !== null ? root.fieldText : ""
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                lineHeight: 1.15
                                font.pixelSize: 13
                                color: root.pal.onboardingInk
                                opacity: root.answerOpacity * (1 - root.exitEase)
                                transform: Translate { y: -10 * root.exitEase }
                            }
                            Text {
                                id: placeholder
                                objectName: "composerPlaceholder"
                                visible: root.fieldText === null
                                text: kit.text(root.script.placeholder, kit.revision)
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                color: root.pal.onboardingFaintInk
                            }
                            Rectangle {
                                objectName: "caret"
                                visible: root.scripted
                                width: 1.5
                                height: 16
                                color: root.pal.onboardingInk
                                opacity: root.scripted && root.frame.caretVisible ? 1 : 0
                            }
                        }
                    }
                }
            }
        }
    }
}
