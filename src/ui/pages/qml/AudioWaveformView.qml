import QtQuick
import "qrc:/Murvo/Kit/qml"

// The compact player of an expanded history card: play/pause, the bars that fill as playback
// advances and take clicks and drags to seek, and the time. `player` (the C++ waveform state)
// decides the bars, their widths and heights, which are played and the time text. The bars are
// a slider to the keyboard and the accessibility bus: the arrow keys move the position by a
// twentieth, Page Up and Page Down by a fifth, Home and End to either end.
Item {
    id: root
    property var player
    signal togglePlay()
    signal seekTo(real fraction)

    readonly property bool playing: player ? player.isPlaying : false
    readonly property var bars: player ? player.amplitudes : []

    implicitHeight: 24 + 16
    implicitWidth: 300

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: kit.primaryAt(0.04)
    }
    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10

        PressableItem {
            id: playButton
            objectName: "playButton"
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            focusRadius: 8
            accessibleName: help.text
            onActivated: root.togglePlay()
            Symbol {
                objectName: "playSymbol"
                anchors.centerIn: parent
                name: root.playing ? "pause.fill" : "play.fill"
                size: 12
                tint: kit.primary
            }
            MouseArea {
                id: playArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: playButton.activated()
            }
            Rectangle {
                objectName: "playHelp"
                visible: playArea.containsMouse
                anchors.horizontalCenter: parent.horizontalCenter
                y: -22
                width: help.implicitWidth + 12
                height: help.implicitHeight + 4
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.85)
                Text {
                    id: help
                    anchors.centerIn: parent
                    text: kit.text(root.playing ? "暫停" : "播放", kit.revision)
                    font.pixelSize: 10
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
            }
        }
        Item {
            id: barArea
            objectName: "barArea"
            width: parent.width - 32 - 40 - 2 * parent.spacing
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            // Read again when the bars arrive.
            readonly property real barWidth: root.player ? (root.bars.length, root.player.barWidth(width)) : 1

            // What the accessibility bus reads of a slider: the played part, 0 to 100.
            readonly property real value: root.player ? Math.round(root.player.progress * 100) : 0
            readonly property real minimumValue: 0
            readonly property real maximumValue: 100
            readonly property real stepSize: 5
            function seekBy(step) {
                const from = root.player ? root.player.progress : 0
                root.seekTo(Math.max(0, Math.min(1, from + step)))
            }
            activeFocusOnTab: root.player !== null && root.player !== undefined
            Accessible.role: Accessible.Slider
            Accessible.name: kit.text("播放進度", kit.revision)
            Accessible.description: root.player ? root.player.timeLabel : ""
            Accessible.focusable: true
            Accessible.onIncreaseAction: seekBy(0.05)
            Accessible.onDecreaseAction: seekBy(-0.05)
            Keys.onRightPressed: seekBy(0.05)
            Keys.onUpPressed: seekBy(0.05)
            Keys.onLeftPressed: seekBy(-0.05)
            Keys.onDownPressed: seekBy(-0.05)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_PageUp) seekBy(0.2)
                else if (event.key === Qt.Key_PageDown) seekBy(-0.2)
                else if (event.key === Qt.Key_Home) root.seekTo(0)
                else if (event.key === Qt.Key_End) root.seekTo(1)
                else return
                event.accepted = true
            }
            FocusRing { cornerRadius: 4 }

            Row {
                objectName: "bars"
                anchors.verticalCenter: parent.verticalCenter
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 1
                Repeater {
                    objectName: "barRepeater"
                    model: root.bars.length
                    Rectangle {
                        required property int index
                        objectName: "bar"
                        readonly property bool played: root.player ? (root.player.progress, root.player.isBarPlayed(index)) : false
                        anchors.verticalCenter: parent.verticalCenter
                        width: barArea.barWidth
                        height: root.player ? root.player.barHeight(root.bars[index]) : 2
                        radius: 1
                        color: played ? kit.accent : kit.primaryAt(0.2)
                    }
                }
            }
            MouseArea {
                objectName: "seekArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                preventStealing: true
                function seekAt(x) { root.seekTo(root.player ? root.player.seekFraction(x, width) : 0) }
                onPressed: (mouse) => seekAt(mouse.x)
                onPositionChanged: (mouse) => { if (pressed) seekAt(mouse.x) }
            }
        }
        Text {
            objectName: "timeLabel"
            width: 40
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: root.player ? root.player.timeLabel : "0.0s"
            font.pixelSize: 11
            font.family: "monospace"
            color: kit.secondary
        }
    }
}
