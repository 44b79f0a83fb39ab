import QtQuick
import "qrc:/Murvo/Kit/qml"

// One row of the profile popover: symbol and title, the whole row clickable, no hover tint.
PressableItem {
    id: root
    property string symbol
    property string title
    signal clicked()
    width: 220
    implicitHeight: Math.max(13, label.implicitHeight) + 16
    height: implicitHeight
    accessibleName: label.text
    focusRadius: 4
    onActivated: root.clicked()

    Row {
        x: 16
        spacing: 8
        anchors.verticalCenter: parent.verticalCenter
        Symbol { name: root.symbol; size: 13; tint: kit.primary; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: label
            objectName: "rowTitle"
            text: kit.text(root.title, kit.revision)
            font.pixelSize: 13
            color: kit.primary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.activated() }
}
