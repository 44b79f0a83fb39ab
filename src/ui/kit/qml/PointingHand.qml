import QtQuick

// The pointing hand while the pointer is over a clickable element. Qt sets the cursor of what lies
// under the pointer again when it leaves, so an outer clickable element shows the hand at once.
HoverHandler {
    cursorShape: Qt.PointingHandCursor
}
