import QtQuick
import QtQuick.Layouts

// The in-window secure-input banner: a warning symbol, the title and the message, and
// "前往處理" for a named culprit. It fills the width it is given and has no close button.
// Texts come from the bound model, so any window's engine can host it (the symbol needs the
// indicator's image provider).
Rectangle {
    id: root
    required property QtObject banner
    readonly property color orange: "#ff9500"
    // Text follows the hosting window's palette, light or dark.
    readonly property color primaryText: sysPalette.windowText
    readonly property color secondaryText: Qt.rgba(primaryText.r, primaryText.g, primaryText.b, 0.65)

    SystemPalette { id: sysPalette }

    visible: banner.shown
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 24
    radius: 10
    color: Qt.rgba(1, 0.58, 0, 0.06)
    border.color: Qt.rgba(1, 0.58, 0, 0.2)
    border.width: 0.5

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Symbol {
            objectName: "bannerSymbol"
            name: "exclamationmark.triangle.fill"
            size: 14
            tint: root.orange
            Layout.alignment: Qt.AlignVCenter
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            // As tall as its texts, less when the banner is squeezed (down to its minimum).
            Layout.fillHeight: true
            Layout.maximumHeight: implicitHeight
            Layout.alignment: Qt.AlignVCenter
            Text {
                objectName: "bannerTitle"
                text: root.banner.title
                font.pixelSize: 13
                font.weight: Font.Medium
                color: root.primaryText
                Layout.fillWidth: true
            }
            Text {
                id: message
                objectName: "bannerMessage"
                text: root.banner.message
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: root.secondaryText
                elide: Text.ElideRight
                Layout.fillWidth: true
                // A named culprit's message may give way when the banner is squeezed; the
                // others always show whole.
                Layout.fillHeight: !root.banner.messageHasFixedHeight
                Layout.minimumHeight: root.banner.messageHasFixedHeight ? implicitHeight : 0
                Layout.maximumHeight: implicitHeight
            }
        }
        GoButton {
            objectName: "bannerGoButton"
            visible: root.banner.showsGoButton
            label: root.banner.goLabel
            Layout.alignment: Qt.AlignVCenter
            onActivated: root.banner.goToCulprit()
        }
    }
}
