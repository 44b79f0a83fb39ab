import QtQuick

// The radio mark of an option row: a ring, accent-coloured with a 9 pt dot when selected.
Item {
    id: root
    property bool isSelected: false
    implicitWidth: 20
    implicitHeight: 20

    Rectangle {
        objectName: "radioRing"
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: root.isSelected ? kit.accent : kit.primaryAt(0.25)
    }
    Rectangle {
        objectName: "radioDot"
        anchors.centerIn: parent
        width: 9
        height: 9
        radius: 4.5
        color: kit.accent
        visible: root.isSelected
    }
}
