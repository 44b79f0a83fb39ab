import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// One saved dictation in the history list. Collapsed: the time, the text cut to three lines and
// the duration and character count, which give way to a copy button while hovered. A click on
// the upper row expands it: the whole text, the copy button, the player with its waveform, and
// the re-recognition and delete buttons. `cards` (the page's list model) decides and acts.
Item {
    id: root
    property var cards
    property int row: -1
    property string timeText
    property string text
    property string metaText
    property string position: "only"
    property bool isExpanded: false
    property bool isCopied: false
    property bool isRetranscribing: false
    property bool hasWaveform: false
    readonly property bool isHovered: hover.hovered
    // The card's player once it has been expanded; kept while the card lives.
    property var player: null

    implicitHeight: content.implicitHeight + 24
    height: implicitHeight
    // Clipped only while the height moves, so tooltips can rise above the card.
    clip: heightAnimation.running
    // Expanding and collapsing settle like a spring, without overshoot.
    Behavior on height { NumberAnimation { id: heightAnimation; duration: 250; easing.type: Easing.OutCubic } }

    onIsExpandedChanged: if (isExpanded && !player && cards) player = cards.waveform(row)
    Component.onCompleted: if (isExpanded && !player && cards) player = cards.waveform(row)

    GroupedRowBackground {
        objectName: "cardBackground"
        anchors.fill: parent
        position: root.position
        highlighted: root.isHovered
    }
    SettingsDivider {
        objectName: "cardDivider"
        visible: root.position === "first" || root.position === "middle"
        anchors.bottom: parent.bottom
        width: parent.width
        inset: 72
    }
    HoverHandler { id: hover }

    Column {
        id: content
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 0

        // The whole row, gaps included, expands and collapses the card; the keyboard and the
        // accessibility bus do it by pressing the row, which they hear as its time and text.
        PressableItem {
            id: upperRow
            objectName: "upperRow"
            width: parent.width
            focusRadius: 6
            accessibleName: root.timeText + " " + root.text
            Accessible.role: Accessible.Button
            Accessible.checkable: true
            Accessible.checked: root.isExpanded
            onActivated: root.cards.toggleExpanded(root.row)
            height: Math.max(textColumn.implicitHeight, trailing.y + trailing.implicitHeight, timeLabel.implicitHeight)

            Text {
                id: timeLabel
                objectName: "cardTime"
                width: 44
                text: root.timeText
                font.pixelSize: 13
                color: kit.secondary
            }
            Text {
                id: textColumn
                objectName: "cardText"
                x: 44 + 12
                width: parent.width - x - 12 - trailing.width
                text: root.text
                font.pixelSize: 14
                color: kit.primary
                wrapMode: Text.Wrap
                maximumLineCount: root.isExpanded ? 100000 : 3
                elide: root.isExpanded ? Text.ElideNone : Text.ElideRight
                textFormat: Text.PlainText
            }
            Row {
                id: trailing
                objectName: "cardTrailing"
                anchors.right: parent.right
                // On the first line's baseline of the text.
                baselineOffset: meta.y + meta.baselineOffset
                anchors.baseline: textColumn.baseline
                spacing: 6
                Text {
                    id: meta
                    objectName: "cardMeta"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.metaText
                    font.pixelSize: 11
                    color: kit.tertiary
                    opacity: root.isExpanded || (!root.isHovered && !root.isCopied) ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
                }
                CopyButton {
                    objectName: "expandedCopy"
                    visible: root.isExpanded
                    anchors.verticalCenter: parent.verticalCenter
                    copied: root.isCopied
                    onActivated: root.cards.copy(root.row)
                }
            }
            TapHandler {
                objectName: "rowTap"
                onTapped: upperRow.activated()
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            CopyButton {
                objectName: "hoverCopy"
                visible: !root.isExpanded
                anchors.right: trailing.right
                anchors.verticalCenter: trailing.verticalCenter
                shown: root.isHovered
                copied: root.isCopied
                onActivated: root.cards.copy(root.row)
            }
        }

        Column {
            id: details
            objectName: "expandedDetails"
            visible: root.isExpanded
            width: parent.width
            topPadding: 10
            spacing: 10
            height: visible ? implicitHeight : 0

            AudioWaveformView {
                objectName: "waveform"
                visible: root.hasWaveform
                x: 56
                width: parent.width - 56
                player: root.player
                onTogglePlay: root.cards.togglePlay(root.row)
                onSeekTo: (fraction) => root.cards.seek(root.row, fraction)
            }
            Row {
                objectName: "actionRow"
                anchors.right: parent.right
                spacing: 4
                Item {
                    objectName: "retranscribeSpinner"
                    visible: root.hasWaveform && root.isRetranscribing
                    width: 28
                    height: 28
                    BusyIndicator { anchors.fill: parent; anchors.margins: 5; running: parent.visible }
                }
                ActionIconButton {
                    objectName: "retranscribeButton"
                    visible: root.hasWaveform && !root.isRetranscribing
                    icon: "arrow.trianglehead.2.clockwise"
                    tooltip: "重新辨識"
                    color: kit.secondary
                    onActivated: root.cards.retranscribe(root.row)
                }
                ActionIconButton {
                    objectName: "deleteButton"
                    icon: "trash"
                    tooltip: "刪除"
                    color: Qt.rgba(1, 0.23, 0.19, 0.8)
                    onActivated: root.cards.deleteRecord(root.row)
                }
            }
        }
    }
}
