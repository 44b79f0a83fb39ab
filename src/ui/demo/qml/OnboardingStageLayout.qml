import QtQuick

// A step's stage: the text column (324 wide, its content vertically centred) and the
// demonstration column (424 × 468), 36 apart, in a 784 × 528 frame centred in the parent.
Item {
    id: root
    objectName: "stageLayout"
    property alias lead: leadHolder.data
    property alias stage: stageHolder.data
    anchors.fill: parent

    Item {
        id: frame
        width: 784
        height: 528
        anchors.centerIn: parent
        Item {
            id: leadHolder
            objectName: "stageLead"
            width: 324
            height: childrenRect.height
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            id: stageHolder
            objectName: "stageColumn"
            x: 324 + 36
            width: 424
            height: 468
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
