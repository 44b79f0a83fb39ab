import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The word column: a header naming the filter (or the search) with its count, then the grid of
// word cards; or the empty-dictionary or no-results state instead.
Item {
    id: root
    property var viewModel
    property var page
    // Height of the scroll view this area lies in.
    property real viewportHeight: 500
    readonly property string state_: page ? page.contentState : "empty"
    readonly property string searchText: page ? page.searchText : ""

    implicitHeight: state_ === "grid" ? gridColumn.implicitHeight + 4
                  : state_ === "noResults" ? viewportHeight * 0.9 : viewportHeight * 0.7

    DictionaryEmptyState {
        objectName: "emptyDictionary"
        visible: root.state_ === "empty"
        anchors.fill: parent
        symbol: "text.book.closed"
        title: kit.text("讓語音辨識認得你的專屬詞彙", kit.revision)
        description: kit.text("加入品牌名、人名、專業術語等，提升辨識準確度", kit.revision)
    }

    ColumnLayout {
        id: gridColumn
        visible: root.state_ !== "empty"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: root.state_ === "grid" ? 4 : 0
        spacing: root.state_ === "grid" ? 16 : 0

        // Header: the filter's label (renamable for a category) or the search, and the count.
        RowLayout {
            objectName: "wordAreaHeader"
            Layout.fillWidth: true
            Layout.topMargin: root.state_ === "noResults" ? 4 : 0
            Layout.bottomMargin: root.state_ === "noResults" ? 4 : 0
            spacing: 8

            Symbol {
                visible: root.searchText !== ""
                name: "magnifyingglass"
                size: 13
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
                tint: kit.secondary
            }
            Text {
                objectName: "searchTitle"
                visible: root.searchText !== ""
                text: kit.textWith("搜尋「%1」", root.searchText, kit.revision)
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: kit.primary
            }
            EditableLabel {
                objectName: "headerLabel"
                visible: root.searchText === ""
                readonly property bool editingHere: root.page ? root.page.isEditingInHeader : false
                Layout.preferredWidth: editingHere ? 200 : implicitWidth
                Layout.maximumWidth: editingHere ? 200 : Number.POSITIVE_INFINITY
                text: root.page ? root.page.selectedCategoryTitle : ""
                icon: root.page ? root.page.selectedCategoryIcon : "tray.full"
                isEditing: editingHere
                font.pixelSize: 15
                font.weight: Font.DemiBold
                iconArrowEdge: "top"
                tapToEdit: root.page ? root.page.categorySelected : false
                isIconEditable: tapToEdit
                editText: root.viewModel ? root.viewModel.editCategoryText : ""
                iconPopoverOpen: root.page ? root.page.iconPopoverOpen : false
                onEditTextEdited: function(text) { root.viewModel.editCategoryText = text }
                onIconPopoverToggled: function(open) { root.page.iconPopoverOpen = open }
                onStartEdit: {
                    const filter = root.viewModel.filterCategory
                    if (filter !== null && filter !== undefined) root.page.startCategoryEdit(filter, "contentHeader")
                }
                onCommitEdit: root.page.commitPendingCategoryEdit()
                onIconPicked: function(symbol) { root.page.changeSelectedCategoryIcon(symbol) }
            }
            Rectangle {
                objectName: "countBadge"
                visible: !(root.page && root.page.isEditingInHeader)
                implicitWidth: countText.implicitWidth + 12
                implicitHeight: countText.implicitHeight + 4
                radius: height / 2
                color: kit.primaryAt(0.06)
                Text {
                    id: countText
                    objectName: "countText"
                    anchors.centerIn: parent
                    text: root.page ? root.page.shownCount : 0
                    font.pixelSize: 12
                    color: kit.tertiary
                }
            }
            Item { Layout.fillWidth: true }
        }

        // The cards: as many columns as fit, each at least 160 wide, 10 apart.
        Grid {
            id: grid
            objectName: "wordGrid"
            visible: root.state_ === "grid"
            Layout.fillWidth: true
            Layout.bottomMargin: 32
            readonly property int columnCount: Math.max(1, Math.floor((width + 10) / (160 + 10)))
            readonly property real cellWidth: (width - (columnCount - 1) * 10) / columnCount
            columns: columnCount
            columnSpacing: 10
            rowSpacing: 10
            Repeater {
                objectName: "wordRepeater"
                model: root.page ? root.page.words : null
                delegate: WordCardView {
                    required property var model
                    objectName: "wordCard_" + model.word
                    width: grid.cellWidth
                    word: model.word
                    category: model.category === undefined ? null : model.category
                    categoryIcon: model.categoryIcon
                    categories: root.page ? root.page.categoryRows : null
                    onRename: function(text) { root.page.renameWord(model.wordId, text) }
                    onCategoryChosen: function(value) { root.page.moveWord(model.wordId, value) }
                    onDeleteRequested: root.page.deleteWord(model.wordId)
                }
            }
        }

        DictionaryEmptyState {
            objectName: "noResults"
            visible: root.state_ === "noResults"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(0, root.viewportHeight * 0.9 - 40)
            symbol: root.searchText !== "" ? "magnifyingglass" : "tray"
            title: root.searchText !== "" ? kit.textWith("找不到「%1」", root.searchText, kit.revision)
                                          : kit.text("分類讓詞彙更好管理", kit.revision)
            description: root.searchText !== "" ? kit.text("嘗試其他關鍵字", kit.revision)
                                                : kit.text("拖曳詞彙到此分類，或新增時選擇分類", kit.revision)
        }
    }
}
