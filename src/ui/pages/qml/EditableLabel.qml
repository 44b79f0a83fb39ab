import QtQuick
import "qrc:/Murvo/Kit/qml"

// An icon and a one-line name that turns into a text field in place. It keeps no state: the
// owner says whether it edits, holds the edited text and the picker's open state, and hears of
// every change through the signals (it never writes its inputs back). With `tapToEdit` the
// name is a control of its own: a click, Return, Space or F2 on it starts the edit, and the
// focus comes back to it when the edit ends by a key.
Item {
    id: root
    property string text
    property string icon
    property bool isEditing: false
    property font font
    property bool tapToEdit: false
    property string editText
    property bool iconPopoverOpen: false
    property bool isIconEditable: false
    // Where the picker opens: "top", "leading", "bottom" or "trailing".
    property string iconArrowEdge: "bottom"
    property real maximumTextWidth: -1
    signal iconPicked(string name)
    signal editTextEdited(string text)
    signal iconPopoverToggled(bool open)
    signal startEdit()
    signal commitEdit()
    // Where the focus goes when an edit ended by a key, for an owner that starts the edit
    // itself (without `tapToEdit`).
    property Item returnFocusTo: null

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(20, row.implicitHeight)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        // The picker (with its grid of symbols) is made when first wanted: a page has many labels.
        // Until then a stand-in takes its place, for the keyboard too.
        Item {
            id: iconSlot
            objectName: "labelIconPickerSlot"
            visible: root.isIconEditable
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            property bool wanted: false
            PressableItem {
                objectName: "labelIconStandIn"
                anchors.fill: parent
                visible: !picker.active
                focusRadius: 4
                accessibleName: kit.text("選擇圖示", kit.revision)
                onActivated: {
                    picker.openByKeyboard = true
                    iconSlot.wanted = true
                }
                Symbol {
                    anchors.centerIn: parent
                    name: kit.outlineSymbolName(root.icon)
                    size: 14
                    tint: kit.secondary
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                    onHoveredChanged: if (hovered) iconSlot.wanted = true
                }
                TapHandler {
                    onTapped: {
                        iconSlot.wanted = true
                        picker.openWhenLoaded = true
                    }
                }
            }
            Loader {
                id: picker
                objectName: "labelIconPickerLoader"
                anchors.fill: parent
                active: root.isIconEditable && parent.wanted
                property bool openWhenLoaded: false
                property bool openByKeyboard: false
                sourceComponent: IconPickerButton {
                    objectName: "labelIconPicker"
                    currentIcon: root.icon
                    isPopoverOpen: root.iconPopoverOpen
                    onIsPopoverOpenChanged: if (root.iconPopoverOpen !== isPopoverOpen) root.iconPopoverToggled(isPopoverOpen)
                    onSelected: function(name) { root.iconPicked(name) }
                }
                onLoaded: if (openByKeyboard) {
                    openByKeyboard = false
                    item.activated()
                } else if (openWhenLoaded) {
                    openWhenLoaded = false
                    item.toggle()
                }
            }
        }
        Symbol {
            objectName: "labelIcon"
            visible: !root.isIconEditable
            anchors.verticalCenter: parent.verticalCenter
            name: kit.outlineSymbolName(root.icon)
            size: 14
            tint: kit.secondary
        }
        Loader {
            id: field
            objectName: "labelFieldLoader"
            active: root.isEditing
            visible: active
            anchors.verticalCenter: parent.verticalCenter
            width: root.fieldWidth()
            sourceComponent: InlineTextField {
                objectName: "labelField"
                text: root.editText
                font: root.font
                suppressDismiss: root.iconPopoverOpen
                returnFocusTo: root.tapToEdit ? labelControl : root.returnFocusTo
                onTextChanged: if (root.editText !== text) root.editTextEdited(text)
                onCommitted: root.commitEdit()
            }
        }
        Text {
            id: label
            objectName: "labelText"
            visible: !root.isEditing
            anchors.verticalCenter: parent.verticalCenter
            width: root.maximumTextWidth >= 0 ? Math.min(implicitWidth, root.maximumTextWidth) : implicitWidth
            text: root.text
            font: root.font
            color: kit.primary
            elide: Text.ElideRight
            maximumLineCount: 1
            PressableItem {
                id: labelControl
                objectName: "labelControl"
                anchors.fill: parent
                enabled: root.tapToEdit
                focusRadius: 4
                accessibleName: root.text
                Accessible.description: kit.text("編輯名稱", kit.revision)
                onActivated: root.startEdit()
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_F2 && enabled) {
                        root.startEdit()
                        event.accepted = true
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: labelControl.activated() }
            }
        }
    }

    function fieldWidth() {
        const available = root.width > 0 ? root.width - (20 + row.spacing) : 160
        return root.maximumTextWidth >= 0 ? Math.min(available, root.maximumTextWidth) : available
    }
}
