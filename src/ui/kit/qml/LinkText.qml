import QtQuick

// An underlined text that acts as a button: the mouse, the accessibility bus's press action,
// and Space or Return while it has the keyboard focus all run `clicked`.
Text {
    id: link
    signal clicked()

    font.underline: true
    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) link.clicked()
    Keys.onSpacePressed: if (enabled) link.clicked()
    Keys.onReturnPressed: if (enabled) link.clicked()
    Keys.onEnterPressed: if (enabled) link.clicked()
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: link.clicked() }
    FocusRing { cornerRadius: 2 }
}
