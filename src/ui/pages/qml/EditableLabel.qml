import QtQuick
import "qrc:/Murvo/Kit/qml"

// An icon and a one-line name that turns into a text field in place. It keeps no state: the
// owner says whether it edits, holds the edited text and the picker's open state, and hears of
// every change through the signals (it never writes its inputs back).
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

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(20, row.implicitHeight)

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        // The picker (with its grid of symbols) is made when first wanted: a page has many labels.
        Item {
            objectName: "labelIconPickerSlot"
            visible: root.isIconEditable
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            property bool wanted: false
            Symbol {
                visible: !picker.active
                anchors.centerIn: parent
                name: kit.outlineSymbolName(root.icon)
                size: 14
                tint: kit.secondary
            }
            HoverHandler {
                enabled: !picker.active
                cursorShape: Qt.PointingHandCursor
                onHoveredChanged: if (hovered) parent.wanted = true
            }
            TapHandler {
                enabled: !picker.active
                onTapped: {
                    parent.wanted = true
                    picker.openWhenLoaded = true
                }
            }
            Loader {
                id: picker
                objectName: "labelIconPickerLoader"
                anchors.fill: parent
                active: root.isIconEditable && parent.wanted
                property bool openWhenLoaded: false
                sourceComponent: IconPickerButton {
                    objectName: "labelIconPicker"
                    currentIcon: root.icon
                    isPopoverOpen: root.iconPopoverOpen
                    onIsPopoverOpenChanged: if (root.iconPopoverOpen !== isPopoverOpen) root.iconPopoverToggled(isPopoverOpen)
                    onSelected: function(name) { root.iconPicked(name) }
                }
                onLoaded: if (openWhenLoaded) {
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
            HoverHandler { enabled: root.tapToEdit; cursorShape: Qt.PointingHandCursor }
            TapHandler { enabled: root.tapToEdit; onTapped: root.startEdit() }
        }
    }

    function fieldWidth() {
        const available = root.width > 0 ? root.width - (20 + row.spacing) : 160
        return root.maximumTextWidth >= 0 ? Math.min(available, root.maximumTextWidth) : available
    }
}
