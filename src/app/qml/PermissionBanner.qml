import QtQuick
import QtQuick.Controls.Basic
import "qrc:/Murvo/Kit/qml"
import QtQuick.Layouts

// The main window's permission strip: the missing permissions, one per line, and the button that
// asks for them.
Rectangle {
    id: banner
    required property QtObject model
    readonly property color orange: "#ff9500"
    readonly property color accent: "#0799ff"
    SystemPalette { id: palette }

    implicitHeight: row.implicitHeight + 24
    radius: 10
    color: Qt.rgba(orange.r, orange.g, orange.b, 0.06)
    border.color: Qt.rgba(orange.r, orange.g, orange.b, 0.2)
    border.width: 0.5

    RowLayout {
        id: row
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12
        Text {
            objectName: "permissionIcon"
            text: "⚠"
            color: banner.orange
            font.pixelSize: 14
        }
        ColumnLayout {
            spacing: 2
            Text {
                objectName: "permissionTitle"
                text: banner.model.title
                font.pixelSize: 13
                font.weight: Font.Medium
                color: palette.windowText
            }
            Repeater {
                model: banner.model.rows
                Text {
                    required property string modelData
                    objectName: "permissionRow"
                    text: modelData
                    font.pixelSize: 11
                    color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.6)
                }
            }
        }
        // The texts' column is only as wide as its longest line: this takes the rest, so the
        // button sits at the strip's end.
        Item { Layout.fillWidth: true }
        ProminentButton {
            objectName: "permissionButton"
            text: banner.model.buttonTitle
            font.pixelSize: 11
            font.weight: Font.Medium
            fill: banner.accent
            onClicked: banner.model.requestMissingPermissions()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
