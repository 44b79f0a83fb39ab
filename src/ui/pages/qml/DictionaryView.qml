import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The dictionary page: header with the add-word button, the search and sort bar, then the
// category sidebar, its resize handle and the word area. `model` is the page's
// DictionaryViewModel, made fresh for each visit; the page loads it when it is shown.
Item {
    id: root
    property var model
    readonly property var viewModel: root.model
    readonly property var page: root.model ? root.model.page : null

    property var loadedModel: null
    Component.onCompleted: loadModel()
    onModelChanged: loadModel()
    function loadModel() {
        if (!root.model || root.model === root.loadedModel) return
        root.loadedModel = root.model
        root.model.load()
    }

    // Ends any editing in progress (its field loses the focus and commits), then selects.
    function selectCategory(filter) {
        focusSink.forceActiveFocus()
        root.page.selectCategory(filter)
    }
    Item { id: focusSink; objectName: "focusSink" }

    MainPageHeader {
        id: header
        objectName: "dictionaryHeader"
        width: root.width
        PageHeader {
            width: 750
            title: kit.text("字典", kit.revision)
            subtitle: kit.text("加入專有名詞並分類，提升語音辨識準確度", kit.revision)
            Row {
                spacing: 8
                PageActionButton {
                    objectName: "addWordButton"
                    titleKey: "新增單字"
                    icon: "plus"
                    shortcutHint: "Ctrl+D"
                    shortcut: "Ctrl+D"
                    onActivated: if (root.page) root.page.openAddWordDialog()
                }
            }
        }
    }

    Item {
        id: content
        objectName: "dictionaryContent"
        x: 40
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: 750

        DictionarySearchSortBar {
            id: bar
            objectName: "searchSortBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            page: root.page
        }
        Text {
            objectName: "dictionaryError"
            anchors.top: bar.bottom
            anchors.topMargin: 2
            anchors.left: parent.left
            visible: text !== ""
            text: root.page ? root.page.lastError : ""
            wrapMode: Text.Wrap
            width: parent.width
            font.pixelSize: 11
            color: "#ff3b30"
        }

        Item {
            id: columns
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: bar.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom

            // Scrolls only when there are more categories than fit, so none is out of reach.
            Flickable {
                id: sidebarScroll
                objectName: "sidebarScroll"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: sidebar.width
                contentWidth: width
                contentHeight: sidebar.implicitHeight
                clip: contentHeight > height
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                DictionaryCategorySidebar {
                    id: sidebar
                    objectName: "categorySidebar"
                    width: root.page ? root.page.sidebarWidth : 170
                    height: implicitHeight
                    viewModel: root.viewModel
                    page: root.page
                    onSelectRequested: function(filter) { root.selectCategory(filter) }
                }
            }

            // The strip between the sidebar and the words; dragging it resizes the sidebar.
            Item {
                id: handle
                objectName: "sidebarHandle"
                anchors.left: sidebarScroll.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: 16
                property real startWidth: 0
                HoverHandler { cursorShape: Qt.SizeHorCursor }
                DragHandler {
                    id: resizer
                    target: null
                    xAxis.enabled: true
                    yAxis.enabled: false
                    dragThreshold: 1
                    onActiveChanged: if (active) handle.startWidth = root.page.sidebarWidth
                    // Measured in the scene, not in the moving handle, so the edge follows the pointer.
                    onCentroidChanged: if (active) root.page.dragSidebarTo(
                        handle.startWidth + centroid.scenePosition.x - centroid.scenePressPosition.x)
                }
            }

            Flickable {
                id: scroll
                objectName: "wordScroll"
                anchors.left: handle.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                // Reaches into the page's right margin so the scroller lies there.
                width: parent.width - sidebar.width - handle.width + 40
                clip: true
                contentWidth: width
                contentHeight: wordArea.implicitHeight
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                interactive: contentHeight > height
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                DictionaryWordArea {
                    id: wordArea
                    objectName: "wordArea"
                    width: scroll.width - 40
                    height: implicitHeight
                    viewportHeight: scroll.height
                    viewModel: root.viewModel
                    page: root.page
                }
            }
        }
    }

    // The add-word dialog, shown while the view model's showAddAlert is on.
    Popup {
        id: addDialog
        objectName: "addWordDialog"
        parent: root
        anchors.centerIn: parent
        modal: true
        focus: true
        width: 320
        padding: 20
        readonly property bool wanted: root.viewModel ? root.viewModel.showAddAlert : false
        onWantedChanged: if (wanted) open(); else close()
        // Closed another way (Esc, a click outside): as "取消".
        onClosed: if (root.viewModel && root.viewModel.showAddAlert) root.page.cancelAddWord()
        onOpened: wordInput.forceActiveFocus()
        background: Rectangle {
            radius: 12
            color: kit.dark ? "#2c2c2e" : "white"
            border.width: 0.5
            border.color: kit.primaryAt(0.1)
        }
        contentItem: ColumnLayout {
            spacing: 14
            Text {
                objectName: "addWordTitle"
                Layout.fillWidth: true
                text: root.page ? root.page.addWordDialogTitle : ""
                font.pixelSize: 15
                font.bold: true
                color: kit.primary
                wrapMode: Text.Wrap
            }
            TextField {
                id: wordInput
                objectName: "addWordInput"
                Layout.fillWidth: true
                placeholderText: kit.text("輸入詞彙", kit.revision)
                text: root.viewModel ? root.viewModel.newWord : ""
                onTextEdited: root.viewModel.newWord = text
                // Return or Enter adds the word, as the "新增" button does.
                onAccepted: root.page.confirmAddWord()
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                PushButton {
                    objectName: "addWordCancel"
                    text: kit.text("取消", kit.revision)
                    onClicked: root.page.cancelAddWord()
                }
                PushButton {
                    objectName: "addWordConfirm"
                    text: kit.text("新增", kit.revision)
                    highlighted: true
                    onClicked: root.page.confirmAddWord()
                }
            }
        }
    }
}
