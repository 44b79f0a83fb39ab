import QtQuick

// The editor's text field look: 14 pt on a faint rounded fill with a hairline edge.
Item {
    id: root
    property alias text: input.text
    property string placeholder
    property alias input: input
    signal accepted()
    implicitWidth: 200
    implicitHeight: input.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: kit.primaryAt(0.03)
        border.width: 0.5
        border.color: kit.primaryAt(0.08)
    }
    TextInput {
        id: input
        x: 10
        width: parent.width - 20
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 14
        color: kit.primary
        clip: true
        selectByMouse: true
        // A plain text input is left out of the Tab order unless it asks to be in it.
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.placeholder
        Accessible.editable: true
        onAccepted: root.accepted()
        Text {
            text: root.placeholder
            visible: input.text === ""
            font: input.font
            color: kit.tertiary
        }
    }
}
