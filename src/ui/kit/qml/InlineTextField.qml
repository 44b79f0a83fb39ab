import QtQuick
import Murvo.Kit

// A borderless one-line field for renaming in place. It takes the focus with its whole text
// selected when shown, writes every keystroke to `text`, and emits `committed` once when the
// editing ends: Return, Tab, the focus leaving, or a click outside it (held off while
// `suppressDismiss` is true).
Item {
    id: root
    property string text
    property font font
    property bool suppressDismiss: false
    signal committed()
    implicitWidth: 120
    implicitHeight: input.implicitHeight

    InlineEditSession {
        id: session
        field: input
        suppressDismiss: root.suppressDismiss
        onCommitted: root.committed()
    }
    TextInput {
        id: input
        objectName: "inlineInput"
        anchors.fill: parent
        font: root.font
        color: kit.primary
        clip: true
        selectByMouse: true
        Component.onCompleted: text = root.text
        // While the user types, an outside change does not overwrite the field.
        Connections {
            target: root
            function onTextChanged() { if (!input.activeFocus && input.text !== root.text) input.text = root.text }
        }
        onTextEdited: root.text = text
        Keys.onReturnPressed: finish()
        Keys.onEnterPressed: finish()
        Keys.onTabPressed: finish()
        onActiveFocusChanged: if (!activeFocus) finish()
        function finish() {
            if (session.ended) return
            root.text = text
            session.end()
            focus = false
        }
    }
    Component.onCompleted: Qt.callLater(function() {
        input.forceActiveFocus()
        input.selectAll()
        session.start()
    })
}
