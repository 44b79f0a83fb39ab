import QtQuick
import Murvo.Kit

// A borderless one-line field for renaming in place. It takes the focus with its whole text
// selected when shown, writes every keystroke to `text`, and emits `committed` once when the
// editing ends: Return, Tab, the focus leaving, or a click outside it (held off while
// `suppressDismiss` is true). Esc puts the text back as it was and ends the editing too, so the
// owner's commit changes nothing. An edit ended by a key hands the focus to `returnFocusTo`,
// so a keyboard user goes on from the label that was renamed.
Item {
    id: root
    property string text
    property font font
    property bool suppressDismiss: false
    property Item returnFocusTo: null
    signal committed()
    // The text the editing started from, for Esc.
    property string startText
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
        Accessible.role: Accessible.EditableText
        Accessible.editable: true
        Component.onCompleted: {
            text = root.text
            root.startText = root.text
        }
        // While the user types, an outside change does not overwrite the field.
        Connections {
            target: root
            function onTextChanged() { if (!input.activeFocus && input.text !== root.text) input.text = root.text }
        }
        onTextEdited: root.text = text
        Keys.onReturnPressed: finishByKey()
        Keys.onEnterPressed: finishByKey()
        Keys.onTabPressed: finishByKey()
        Keys.onEscapePressed: {
            if (session.ended) return
            text = root.startText
            finishByKey()
        }
        onActiveFocusChanged: if (!activeFocus) finish()
        function finish() {
            if (session.ended) return
            root.text = text
            session.end()
            focus = false
        }
        function finishByKey() {
            // Kept before the commit: the owner may remove this field when it hears of it.
            const next = root.returnFocusTo
            finish()
            if (next) next.forceActiveFocus()
        }
    }
    Component.onCompleted: Qt.callLater(function() {
        input.forceActiveFocus()
        input.selectAll()
        session.start()
    })
}
