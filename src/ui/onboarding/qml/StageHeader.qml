import QtQuick

// A step's eyebrow, title and subtitle, already translated by the caller.
Column {
    required property var colors
    property string eyebrow
    property string title
    property string subtitle
    spacing: 10
    width: 340
    Text { objectName: "stageEyebrow"; text: parent.eyebrow; color: parent.colors.mutedInk; font.pixelSize: 12; font.weight: Font.DemiBold }
    Text {
        objectName: "stageTitle"
        text: parent.title
        color: parent.colors.ink
        font.pixelSize: 30
        font.weight: Font.Bold
        lineHeight: 1.1
        width: parent.width
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "stageSubtitle"
        text: parent.subtitle
        color: parent.colors.mutedInk
        font.pixelSize: 14
        width: parent.width
        wrapMode: Text.Wrap
        lineHeight: 1.2
    }
}
