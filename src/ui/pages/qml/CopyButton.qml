import QtQuick

// Copies a card's text; the copy symbol turns into a green check while the confirmation shows.
ActionIconButton {
    id: root
    // Shown even when no confirmation is showing.
    property bool shown: true
    property bool copied: false

    icon: copied ? "checkmark" : "doc.on.doc"
    tooltip: "複製"
    color: copied ? "#34c759" : kit.secondary
    opacity: shown || copied ? 1 : 0
    enabled: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
}
