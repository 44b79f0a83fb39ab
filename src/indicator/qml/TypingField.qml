import QtQuick

// The one-line field of silent input; Return submits.
Item {
    id: root
    required property QtObject viewModel
    property bool active: false
    width: 240
    height: 20
    implicitWidth: 240
    implicitHeight: 20

    TextInput {
        id: input
        objectName: "typingInput"
        anchors.fill: parent
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 12
        color: "white"
        selectionColor: Qt.rgba(1, 1, 1, 0.35)
        cursorDelegate: Rectangle { width: 1; color: Qt.rgba(1, 1, 1, 0.9) }
        clip: true
        text: root.viewModel.typingText
        onTextChanged: if (root.viewModel.typingText !== text) root.viewModel.typingText = text
        Keys.onReturnPressed: root.viewModel.submitTyping()
        Keys.onEnterPressed: root.viewModel.submitTyping()
        Accessible.role: Accessible.EditableText
        Accessible.name: ui.text("輸入文字，按 Enter 送出")
    }
    Text {
        objectName: "placeholder"
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        visible: input.text === ""
        text: ui.text("輸入文字，按 Enter 送出")
        font.pixelSize: 12
        color: Qt.rgba(1, 1, 1, 0.35)
    }
    // A new typing row starts with the focus in its field.
    onActiveChanged: if (active) input.forceActiveFocus()
    Component.onCompleted: if (active) input.forceActiveFocus()
}
