import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// Output modes: one spoken sentence, three results; the chosen one shows where it is sent.
Item {
    id: root
    objectName: "modeScene"
    property string tool: "claude"
    property bool initiallyApplied: false
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    readonly property alias scene: scene
    // Changes animate only once the scene is on screen, never while it seeds its state.
    property bool ready: false
    readonly property bool animate: ready && !DemoUi.reduceMotion
    Component.onCompleted: Qt.callLater(() => ready = true)
    readonly property string destination: kit.textWith("送到 %1 的是這段", kit.text(DemoUi.toolName(tool), kit.revision), kit.revision)

    ModeSceneModel {
        id: scene
        initiallyApplied: root.initiallyApplied
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        FeatureCard {
            Layout.fillWidth: true
            dark: root.dark
            topPadding: 8; bottomPadding: 8
            ColumnLayout {
                width: parent.width
                spacing: 4
                Text { text: kit.text("你說（同一句）", kit.revision); font.pixelSize: 11; font.weight: Font.Bold; color: root.pal.onboardingFaintInk }
                Text {
                    Layout.fillWidth: true
                    text: kit.text("「先修 LumaKit 的登入，就是 useAuthSession 那段，再補測試，今天先不要上線。」", kit.revision)
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                    font.pixelSize: 12
                    color: root.pal.onboardingMutedInk
                }
            }
        }

        // Tab bar with the pulsing ring until the first choice.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            Rectangle {
                objectName: "pulseRing"
                anchors.fill: parent
                anchors.margins: -2
                radius: 11
                color: "transparent"
                border.width: 2
                border.color: root.pal.accentBlue
                visible: !scene.hasChoice
                opacity: 1
                SequentialAnimation on opacity {
                    running: scene.ringPulses && !scene.hasChoice
                    loops: Animation.Infinite
                    NumberAnimation { from: 0.4; to: 1; duration: 1200; easing.type: Easing.InOutQuad }
                    NumberAnimation { from: 1; to: 0.4; duration: 1200; easing.type: Easing.InOutQuad }
                    onRunningChanged: if (!running) pulseRing.opacity = 1
                }
                id: pulseRing
            }
            Rectangle {
                anchors.fill: parent
                radius: 9
                color: root.pal.onboardingSubtleFill
                border.width: 1
                border.color: root.pal.onboardingHairline
                Row {
                    anchors.fill: parent
                    anchors.margins: 3
                    Repeater {
                        model: 3
                        PressableItem {
                            id: modeTab
                            required property int index
                            objectName: "modeTab"
                            readonly property bool selected: scene.selected === index
                            width: parent.width / 3
                            height: 26
                            focusRadius: 6
                            Accessible.role: Accessible.PageTab
                            accessibleName: tabTitle.text
                            Accessible.selected: selected
                            onActivated: scene.choose(index)
                            Rectangle {
                                anchors.fill: parent
                                radius: 6
                                color: modeTab.selected ? root.pal.onboardingPrimaryFill : "transparent"
                                Behavior on color { enabled: root.animate; ColorAnimation { duration: 250 } }
                            }
                            Text {
                                id: tabTitle
                                anchors.centerIn: parent
                                text: kit.text(root.modeRow(index).title, kit.revision)
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: parent.selected ? root.pal.onboardingCardFill : root.pal.onboardingMutedInk
                            }
                            TapHandler { onTapped: modeTab.activated() }
                            PointingHand {}
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: 3
                FeatureCard {
                    id: card
                    required property int index
                    readonly property var row: root.modeRow(index)
                    readonly property bool selected: scene.selected === index
                    objectName: "modeCard"
                    Layout.fillWidth: true
                    dark: root.dark
                    radius: 10
                    topPadding: 7; bottomPadding: 7; leftPadding: 10; rightPadding: 10
                    opacity: scene.hasChoice ? (selected ? 1 : 0.5) : 1
                    outlineWidth: 1.5
                    outlineColor: root.pal.accentBlue
                    outlineOpacity: selected ? 1 : 0
                    Behavior on opacity { enabled: root.animate; NumberAnimation { duration: 300 } }

                    ColumnLayout {
                        width: parent.width
                        spacing: 3
                        Item {
                            Layout.fillWidth: true
                            implicitHeight: Math.max(titleRow.implicitHeight, badge.implicitHeight)
                            Row {
                                id: titleRow
                                spacing: 0
                                Text { text: kit.text(card.row.title, kit.revision); font.pixelSize: 11; font.weight: Font.Bold; color: root.pal.onboardingMutedInk }
                                Text { text: kit.text(card.row.tagLine, kit.revision); font.pixelSize: 11; color: root.pal.onboardingFaintInk }
                            }
                            Row {
                                id: badge
                                objectName: "destinationBadge"
                                anchors.right: parent.right
                                anchors.verticalCenter: titleRow.verticalCenter
                                visible: card.selected
                                spacing: 4
                                Rectangle { width: 6; height: 6; radius: 3; color: root.pal.accentBlue; anchors.verticalCenter: parent.verticalCenter }
                                Text { objectName: "destinationText"; text: root.destination; font.pixelSize: 10; font.weight: Font.DemiBold; color: root.pal.accentBlue }
                            }
                        }
                        Text {
                            objectName: "modeBody"
                            Layout.fillWidth: true
                            text: scene.hasChoice ? kit.text(card.row.output, kit.revision) : kit.text(card.row.hint, kit.revision)
                            wrapMode: Text.Wrap
                            lineHeight: 1.2
                            font.pixelSize: 13
                            color: scene.hasChoice ? root.pal.onboardingInk : root.pal.onboardingFaintInk
                        }
                    }
                }
            }
        }
        Item { Layout.fillHeight: true }
    }

    function modeRow(index) { return scene.mode(index) }
}
