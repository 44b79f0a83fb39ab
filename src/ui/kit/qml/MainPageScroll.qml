import QtQuick
import QtQuick.Controls

// The frame of every page: the header band, then the page column (exactly 750 pt wide, 40 pt
// from the leading edge) scrolling below it with 12 pt above and 32 pt below its content.
// Extra width stays empty on the trailing side; a narrower page area does not squeeze the column.
Item {
    id: root
    property alias header: headerBand.content
    default property alias content: column.data
    readonly property alias flickable: flick

    MainPageHeader {
        id: headerBand
        objectName: "mainPageHeader"
        width: root.width
    }
    Flickable {
        id: flick
        objectName: "pageScroll"
        anchors.top: headerBand.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: Math.max(width, 40 + 750)
        contentHeight: column.childrenRect.height + 12 + 32
        // Bounces only when there is something to scroll.
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Item {
            id: column
            objectName: "pageColumn"
            x: 40
            y: 12
            width: 750
            height: childrenRect.height
        }
    }
}
