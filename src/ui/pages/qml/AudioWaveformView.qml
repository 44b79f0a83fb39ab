import QtQuick
import "qrc:/Murvo/Kit/qml"

// The compact player of an expanded history card: play/pause, the bars that fill as playback
// advances and take clicks and drags to seek, and the time. `player` (the C++ waveform state)
// decides the bars, their widths and heights, which are played and the time text.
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

        Item {
            id: playButton
            objectName: "playButton"
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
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
                onClicked: root.togglePlay()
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
