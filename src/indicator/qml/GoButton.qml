import QtQuick

// The small orange "前往處理" button of the secure-input alert and banner.
Rectangle {
    id: root
    property string label
    signal activated()

    implicitWidth: goText.implicitWidth + 16
    implicitHeight: goText.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: 5
    color: mouse.pressed ? Qt.darker("#ff9500", 1.15) : "#ff9500"
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (enabled) root.activated()
    // In the main window's banner Tab reaches it; the floating alert never takes the focus, so
    // there only the mouse and the press action do.
    activeFocusOnTab: enabled
    Keys.onSpacePressed: if (enabled) root.activated()
    Keys.onReturnPressed: if (enabled) root.activated()
    Keys.onEnterPressed: if (enabled) root.activated()

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        radius: root.radius + 3
        visible: root.activeFocus
        color: "transparent"
        border.width: 2
        border.color: Qt.darker("#ff9500", 1.3)
    }

    Text {
        id: goText
        anchors.centerIn: parent
        text: root.label
        font.pixelSize: 11
        font.weight: Font.Medium
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
