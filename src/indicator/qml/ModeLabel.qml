import QtQuick

// The current mode above the capsule; a click opens the mode menu.
Rectangle {
    id: root
    property string name
    property bool isPlaceholder: false
    property bool isManualOverride: false
    property bool shown: true
    signal tapped()

    readonly property color faceColor: Qt.rgba(1, 1, 1, isPlaceholder ? 0.5 : 0.7)
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Qt.rgba(0, 0, 0, mouse.containsMouse ? 0.85 : 0.75)
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.OutQuad } }
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: if (root.shown) root.tapped()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Symbol {
            name: root.isPlaceholder ? "circle.slash" : "rectangle.stack"
            size: 9
            tint: root.faceColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "modeName"
            text: root.name
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.faceColor
            elide: Text.ElideRight
            maximumLineCount: 1
            width: Math.min(implicitWidth, 300)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "manualTag"
            visible: root.isManualOverride
            text: ui.text("· 手動")
            font.pixelSize: 10
            color: Qt.rgba(1, 1, 1, 0.5)
            anchors.verticalCenter: parent.verticalCenter
        }
        Symbol { name: "chevron.down"; size: 8; tint: Qt.rgba(1, 1, 1, 0.5); anchors.verticalCenter: parent.verticalCenter }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        // While faded out the label takes no clicks.
        enabled: root.shown
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
