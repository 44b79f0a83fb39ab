import QtQuick

// The fixed header band of a page: 104 pt high, its content 36 pt from the top and in the page
// column (750 pt wide, 40 pt from the leading edge). It never scrolls.
Item {
    id: root
    default property alias content: column.data
    implicitHeight: 104
    height: 104

    Item {
        id: column
        objectName: "headerColumn"
        x: 40
        y: 36
        width: 750
        height: 104 - 36
    }
}
