import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The category column: "全部", one row per category, "未分類", and the row that adds a category.
Item {
    id: root
    property var viewModel
    property var page
    signal selectRequested(var filter)

    implicitHeight: card.implicitHeight + 32

    SettingsCard {
        id: card
        objectName: "categoryCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 8
            spacing: 2

            CategoryTabItem {
                objectName: "categoryAll"
                Layout.fillWidth: true
                icon: "tray.full"
                label: kit.text("全部", kit.revision)
                count: root.page ? root.page.totalCount : 0
                isSelected: root.page ? root.page.allSelected : false
                onTapped: root.selectRequested(null)
            }
            SidebarDivider {}
            Repeater {
                id: categoryRepeater
                objectName: "categoryRepeater"
                model: root.page ? root.page.categoryRows : null
                delegate: CategorySidebarItem {
                    required property var model
                    readonly property string name: model.name
                    objectName: "categoryRow_" + model.name
                    Layout.fillWidth: true
                    cat: model.name
                    title: model.title
                    icon: model.icon
                    count: model.wordCount
                    isSelected: model.selected
                    isEditing: model.editing
                    editText: root.viewModel ? root.viewModel.editCategoryText : ""
                    iconPopoverOpen: root.page ? root.page.iconPopoverOpen : false
                    onEditTextEdited: function(text) { root.viewModel.editCategoryText = text }
                    onIconPopoverToggled: function(open) { root.page.iconPopoverOpen = open }
                    onIconPicked: function(symbol) { root.page.changeCategoryIcon(symbol, name) }
                    onTapped: root.selectRequested(name)
                    onStartEdit: root.page.startCategoryEdit(name, "sidebar")
                    onCommitEdit: root.page.commitPendingCategoryEdit()
                    onDeleteRequested: root.page.deleteCategory(name)
                    onDropped: function(texts) { root.page.dropWords(texts, name) }
                }
            }
            SidebarDivider {}
            CategoryTabItem {
                objectName: "categoryNone"
                Layout.fillWidth: true
                icon: "tray"
                label: kit.text("未分類", kit.revision)
                count: root.page ? root.page.uncategorizedCount : 0
                isSelected: root.page ? root.page.uncategorizedSelected : false
                acceptsDrops: true
                onTapped: root.selectRequested("")
                onDropped: function(texts) { root.page.dropWords(texts, null) }
            }
            SidebarDivider {}

            // The row where a new category is named; it closes whenever its editing ends.
            Loader {
                objectName: "addCategoryRowLoader"
                Layout.fillWidth: true
                active: root.page ? root.page.isAddingCategory : false
                visible: active
                sourceComponent: Item {
                    objectName: "addCategoryRow"
                    implicitHeight: Math.max(20, nameField.implicitHeight) + 12
                    Rectangle { anchors.fill: parent; radius: 6; color: kit.primaryAt(0.04) }
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        spacing: 6
                        IconPickerButton {
                            objectName: "newCategoryIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            currentIcon: root.page.newCategoryIcon
                            onIsPopoverOpenChanged: root.page.newCategoryIconPopoverOpen = isPopoverOpen
                            onSelected: function(name) { root.page.newCategoryIcon = name }
                        }
                        InlineTextField {
                            id: nameField
                            objectName: "newCategoryField"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 20 - parent.spacing
                            text: root.page.newCategoryName
                            font.pixelSize: 12
                            suppressDismiss: root.page.newCategoryIconPopoverOpen
                            onTextChanged: if (root.page.newCategoryName !== text) root.page.newCategoryName = text
                            onCommitted: root.page.commitNewCategory()
                        }
                    }
                }
            }

            PressableItem {
                id: addButton
                objectName: "addCategoryButton"
                Layout.fillWidth: true
                accessibleName: kit.text("新增分類", kit.revision)
                onActivated: activate()
                implicitHeight: addLabel.implicitHeight + 14
                Rectangle { anchors.fill: parent; radius: 6; color: kit.primaryAt(0.04) }
                Row {
                    id: addLabel
                    anchors.centerIn: parent
                    spacing: 6
                    Symbol { name: "plus"; size: 11; tint: kit.secondary; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: kit.text("新增分類", kit.revision)
                        font.pixelSize: 12
                        color: kit.secondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                PointingHand {}
                TapHandler { onTapped: addButton.activated() }
                function activate() { root.page.isAddingCategory = true }
            }
        }
    }

    component SidebarDivider: SettingsDivider {
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        inset: 0
    }
}
