import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The history page: the header with the retention menu and "clear all", the search field, and
// the dictations by day, one card each, newest first. `model` is the history view model; its
// `cards` list model holds the cards and takes the page's actions.
Item {
    id: root
    property var model
    readonly property var cards: model ? model.cards : null
    readonly property bool hasLoaded: model ? model.hasLoaded : false
    readonly property int recordCount: model ? model.recordCount : 0
    readonly property string searchText: model ? model.searchText : ""
    property var shownCards: null

    // The page counts as shown from the moment it has its model until it goes away.
    function show() {
        if (shownCards === cards) return
        hide()
        if (cards) { shownCards = cards; cards.pageShown() }
    }
    function hide() {
        if (shownCards) { const c = shownCards; shownCards = null; c.pageHidden() }
    }
    onCardsChanged: show()
    // A host that hides the page instead of dropping it is served the same way.
    onVisibleChanged: visible ? show() : hide()
    Component.onCompleted: show()
    Component.onDestruction: hide()

    MainPageHeader {
        id: header
        objectName: "historyHeader"
        width: root.width

        RowLayout {
            width: parent.width
            height: parent.height
            spacing: 12
            ColumnLayout {
                Layout.leftMargin: 2
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    objectName: "pageTitle"
                    text: kit.text("歷史紀錄", kit.revision)
                    font.pixelSize: 26
                    font.bold: true
                    color: kit.primary
                }
                Row {
                    spacing: 5
                    Symbol {
                        name: "lock"
                        size: 11
                        tint: kit.secondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "pageSubtitle"
                        text: kit.text("紀錄保存在本機", kit.revision)
                        font.pixelSize: 13
                        color: kit.secondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
            Row {
                objectName: "pageHeaderTrailing"
                Layout.alignment: Qt.AlignTop
                spacing: 8
                HistoryRetentionPicker {
                    objectName: "retentionPicker"
                    retentionDays: root.cards ? root.cards.retentionDays : 30
                    onChosen: (days) => { if (root.cards) root.cards.retentionDays = days }
                }
                PageActionButton {
                    objectName: "deleteAllButton"
                    visible: root.recordCount > 0
                    titleKey: "清除全部"
                    icon: "trash"
                    onActivated: confirm.open()
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "historyList"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        leftMargin: 40
        topMargin: 12
        bottomMargin: 32
        contentWidth: 750
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: false
        cacheBuffer: 600
        model: root.cards
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // A deleted card fades and the cards below move up.
        remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.InOutQuad } }
        displaced: Transition { NumberAnimation { property: "y"; duration: 200; easing.type: Easing.InOutQuad } }

        header: Column {
            width: 750
            Row {
                spacing: 10
                SettingsSearchField {
                    objectName: "historySearch"
                    width: 280
                    placeholder: "搜尋紀錄…"
                    text: root.searchText
                    onTextChanged: if (root.cards) root.cards.setSearch(text)
                }
            }
            Item {
                objectName: "emptyState"
                visible: root.hasLoaded && root.recordCount === 0
                width: parent.width
                height: visible ? 20 + list.height * 0.7 : 0
                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 20 + (parent.height - 20 - height) / 2
                    spacing: 8
                    readonly property bool searching: root.searchText !== ""
                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: parent.searching ? "magnifyingglass" : "clock"
                        size: 40
                        tint: kit.tertiary
                    }
                    Text {
                        objectName: "emptyTitle"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: parent.searching ? kit.textWith("找不到「%1」", root.searchText, kit.revision)
                                               : kit.text("尚無紀錄", kit.revision)
                        font.pixelSize: 17
                        font.bold: true
                        color: kit.primary
                    }
                    Text {
                        objectName: "emptyDescription"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: kit.text(parent.searching ? "嘗試其他關鍵字" : "口述紀錄會顯示在這裡", kit.revision)
                        font.pixelSize: 13
                        color: kit.secondary
                    }
                }
            }
        }

        section.property: "dayLabel"
        section.delegate: Item {
            required property string section
            width: 750
            height: 24 + sectionHeader.implicitHeight + 10
            SettingsSectionHeader {
                id: sectionHeader
                objectName: "daySection"
                y: 24
                width: parent.width
                title: parent.section
            }
        }

        delegate: HistoryCardView {
            objectName: "historyCard"
            width: 750
            cards: root.cards
            row: index
            timeText: model.timeText
            text: model.text
            metaText: model.metaText
            position: model.position
            isExpanded: model.isExpanded
            isCopied: model.isCopied
            isRetranscribing: model.isRetranscribing
            hasWaveform: model.hasWaveform
            Component.onCompleted: if (root.cards) root.cards.cardShown(index)
        }
    }

    Popup {
        id: confirm
        objectName: "deleteAllConfirm"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 20
        closePolicy: Popup.CloseOnEscape
        background: CardSurface { cornerRadius: 12 }

        component DialogButton: PressableItem {
            id: button
            property string titleKey
            property bool destructive: false
            implicitWidth: Math.max(96, title.implicitWidth + 24)
            implicitHeight: 30
            focusRadius: 7
            accessibleName: title.text
            Rectangle {
                anchors.fill: parent
                radius: 7
                color: button.destructive ? "#ff3b30" : kit.primaryAt(buttonArea.containsMouse ? 0.12 : 0.08)
            }
            Text {
                id: title
                anchors.centerIn: parent
                text: kit.text(button.titleKey, kit.revision)
                font.pixelSize: 13
                font.weight: Font.Medium
                color: button.destructive ? "white" : kit.primary
            }
            MouseArea {
                id: buttonArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: button.activated()
            }
        }

        Column {
            spacing: 16
            Text {
                objectName: "confirmTitle"
                text: kit.text("確定要清除所有歷史紀錄？", kit.revision)
                font.pixelSize: 14
                font.bold: true
                color: kit.primary
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                DialogButton {
                    objectName: "cancelDeleteAll"
                    titleKey: "取消"
                    onActivated: confirm.close()
                }
                DialogButton {
                    objectName: "confirmDeleteAll"
                    titleKey: "清除全部"
                    destructive: true
                    onActivated: {
                        confirm.close()
                        if (root.cards) root.cards.deleteAll()
                    }
                }
            }
        }
    }
}
