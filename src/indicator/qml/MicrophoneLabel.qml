import QtQuick

// A small dark pill above the capsule: the input device, or the rewrite hint.
Rectangle {
    id: root
    property string name
    property string icon
    property bool shown: true
    property real maxWidth: 600

    implicitWidth: Math.min(row.implicitWidth, maxWidth) + 20
    implicitHeight: row.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.75)
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.OutQuad } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Symbol { name: root.icon; size: 9; tint: Qt.rgba(1, 1, 1, 0.7); anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "labelText"
            text: root.name
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.7)
            elide: Text.ElideRight
            maximumLineCount: 1
            width: Math.min(implicitWidth, root.maxWidth - 13)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
