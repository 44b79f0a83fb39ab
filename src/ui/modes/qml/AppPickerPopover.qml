import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The installed applications the mode is not bound to yet, with a search; a click binds one.
// `picker` is an AppPickerModel.
Popup {
    id: root
    property var picker
    width: 320
    padding: 0
    // Stays inside the window when the add button sits low in the panel.
    margins: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // A press outside only closes the picker; it does not also reach what lies below.
    modal: true
    dim: false
    // The search takes the keyboard as the picker opens, so typing right away filters the list.
    focus: true
    onAboutToShow: if (root.picker) root.picker.reset()
    onOpened: search.forceActiveFocus()

    background: Rectangle {
        radius: 10
        color: kit.pageBackground
        border.width: 0.5
        border.color: kit.primaryAt(0.12)
    }
    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            spacing: 8
            Symbol { name: "magnifyingglass"; size: 13; tint: kit.tertiary; Layout.preferredWidth: 13; Layout.preferredHeight: 13 }
            TextInput {
                id: search
                objectName: "appSearch"
                Layout.fillWidth: true
                font.pixelSize: 14
                color: kit.primary
                focus: true
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: kit.text("搜尋 App…", kit.revision)
                Accessible.editable: true
                text: root.picker ? root.picker.searchText : ""
                onTextChanged: if (root.picker && root.picker.searchText !== text) root.picker.searchText = text
                Text { text: kit.text("搜尋 App…", kit.revision); visible: search.text === ""; font: search.font; color: kit.tertiary }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: kit.primaryAt(0.06) }
        ListView {
            id: list
            objectName: "appList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(380, contentHeight + 8)
            topMargin: 4
            bottomMargin: 4
            clip: true
            model: root.picker ? root.picker.apps : []
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: PressableItem {
                id: row
                objectName: "appRow"
                required property var modelData
                accessibleName: modelData.name
                onActivated: root.picker.select(row.modelData.bundleID)
                width: list.width
                height: 52
                readonly property bool isHovered: rowHover.hovered
                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    radius: 6
                    visible: row.isHovered || row.activeFocus
                    color: kit.primaryAt(0.06)
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 12
                    Item {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        AppIcon { anchors.centerIn: parent; icon: row.modelData.icon; size: 36 }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text { Layout.fillWidth: true; text: row.modelData.name; font.pixelSize: 13; font.weight: Font.Medium; color: kit.primary; elide: Text.ElideRight }
                        Text { Layout.fillWidth: true; text: row.modelData.bundleID; font.pixelSize: 10; color: kit.tertiary; elide: Text.ElideRight }
                    }
                    Symbol { name: "plus.circle"; size: 14; tint: kit.secondary; opacity: row.isHovered || row.activeFocus ? 1 : 0; Layout.preferredWidth: 14; Layout.preferredHeight: 14 }
                }
                HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.activated() }
            }
        }
    }
}
