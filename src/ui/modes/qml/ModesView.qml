import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The modes page: the mode cards (searchable, reorderable by dragging), the templates and the
// card that creates an empty mode. `model` is a ModesPageViewModel.
Item {
    id: page
    property var model
    anchors.fill: parent

    // Adaptive columns: as many cells of at least 140 as fit, each at most 180 wide, 12 apart.
    function columnsFor(width) { return Math.max(1, Math.floor((width + 12) / (140 + 12))) }
    function cellWidthFor(width) {
        const columns = columnsFor(width)
        return Math.min(180, (width - 12 * (columns - 1)) / columns)
    }

    MainPageScroll {
        id: scroll
        anchors.fill: parent
        header: PageHeader {
            width: parent ? parent.width : 0
            title: kit.text("模式", kit.revision)
            subtitle: kit.text("為不同場景設定專屬的語氣、格式與用語", kit.revision)
            PageActionButton {
                objectName: "addModeButton"
                visible: page.model && !page.model.showsEmptyState
                titleKey: "自訂模式"
                icon: "plus"
                onActivated: page.model.addCustomMode()
            }
        }

        ColumnLayout {
            width: parent.width
            spacing: 28

            SettingsCard {
                objectName: "emptyState"
                visible: page.model && page.model.showsEmptyState
                Layout.fillWidth: true
                Item {
                    Layout.fillWidth: true
                    implicitHeight: emptyColumn.implicitHeight + 40
                    Column {
                        id: emptyColumn
                        y: 20
                        width: parent.width
                        spacing: 8
                        Item {
                            width: parent.width
                            height: 36 + 4
                            Symbol {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "sparkles.rectangle.stack"
                                size: 36
                                tint: kit.tertiary
                            }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: kit.text("依場景自訂你的語音輸入風格", kit.revision)
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: kit.primary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: kit.text("為不同 App 或情境設定專屬的語氣、格式與用語", kit.revision)
                            font.pixelSize: 13
                            color: kit.secondary
                        }
                    }
                }
            }

            SettingsSearchField {
                objectName: "modeSearch"
                visible: page.model && !page.model.showsEmptyState
                Layout.preferredWidth: 280
                placeholder: "搜尋模式…"
                text: page.model ? page.model.searchText : ""
                onTextChanged: if (page.model && page.model.searchText !== text) page.model.searchText = text
            }

            SettingsSection {
                objectName: "myModes"
                visible: page.model && !page.model.showsEmptyState
                Layout.fillWidth: true
                title: kit.text("我的模式", kit.revision)
                icon: "rectangle.stack"

                Item {
                    id: grid
                    objectName: "modeGrid"
                    Layout.fillWidth: true
                    readonly property int columns: page.columnsFor(width)
                    readonly property real cellWidth: page.cellWidthFor(width)
                    // Rows as tall as the tallest card's content (at least 84), so no second line is cut.
                    property real cardHeight: 84
                    function fit(height) { if (height > cardHeight) cardHeight = height }
                    readonly property real rowHeight: cardHeight + 12
                    implicitHeight: cards.count === 0 ? 0
                                    : Math.ceil(cards.count / columns) * rowHeight - 12

                    Repeater {
                        id: cards
                        model: page.model ? page.model.cards : null
                        delegate: ModeCard {
                            id: cardItem
                            objectName: "modeCard"
                            required property var cardData
                            required property string modeId
                            card: cardData
                            required property int index
                            width: grid.cellWidth
                            height: grid.cardHeight
                            onImplicitHeightChanged: grid.fit(implicitHeight)
                            x: (index % grid.columns) * (grid.cellWidth + 12)
                            y: Math.floor(index / grid.columns) * grid.rowHeight
                            z: card.isDragging ? 1 : 0
                            // Only a reorder slides the cards; layout changes place them at once.
                            Behavior on x { enabled: page.model.isReordering; NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
                            Behavior on y { enabled: page.model.isReordering; NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

                            function report() { page.model.reportCardFrame(modeId, Qt.rect(x, y, width, height)) }
                            onXChanged: report()
                            onYChanged: report()
                            onWidthChanged: report()
                            Component.onCompleted: { grid.fit(implicitHeight); report() }
                            Component.onDestruction: if (page.model) page.model.forgetCardFrame(modeId)

                            onTapped: page.model.openEditor(modeId)
                            onEditRequested: page.model.openEditor(modeId)
                            onSetDefaultRequested: page.model.toggleDefault(modeId)
                            onToggleEnabledRequested: page.model.toggleEnabled(modeId)
                            onDeleteRequested: page.model.deleteMode(modeId)

                            DragHandler {
                                objectName: "modeCardDrag"
                                target: null
                                dragThreshold: 4
                                // Once a card is dragged, the scrolling page does not take the pointer away.
                                grabPermissions: PointerHandler.CanTakeOverFromAnything
                                onTranslationChanged: if (active) {
                                    const start = grid.mapFromItem(null, centroid.scenePressPosition)
                                    const now = grid.mapFromItem(null, centroid.scenePosition)
                                    page.model.dragChanged(cardItem.modeId, start, now)
                                }
                                onActiveChanged: if (!active) page.model.dragEnded()
                            }
                        }
                    }
                }
            }

            SettingsSection {
                objectName: "templates"
                Layout.fillWidth: true
                title: kit.text(page.model && page.model.showsEmptyState ? "從模板快速開始" : "從模板建立", kit.revision)
                icon: "square.grid.2x2"

                Item {
                    id: templateGrid
                    Layout.fillWidth: true
                    readonly property int columns: page.columnsFor(width)
                    readonly property real cellWidth: page.cellWidthFor(width)
                    readonly property int cellCount: (page.model ? page.model.presets.length : 0) + 1
                    property real cardHeight: 84
                    function fit(height) { if (height > cardHeight) cardHeight = height }
                    implicitHeight: Math.ceil(cellCount / columns) * (cardHeight + 12) - 12

                    Repeater {
                        model: page.model ? page.model.presets : []
                        delegate: ModePresetCard {
                            objectName: "presetCard"
                            required property var modelData
                            required property int index
                            preset: modelData
                            width: templateGrid.cellWidth
                            height: templateGrid.cardHeight
                            onImplicitHeightChanged: templateGrid.fit(implicitHeight)
                            Component.onCompleted: templateGrid.fit(implicitHeight)
                            x: (index % templateGrid.columns) * (templateGrid.cellWidth + 12)
                            y: Math.floor(index / templateGrid.columns) * (templateGrid.cardHeight + 12)
                            onActivated: page.model.previewPreset(modelData.rawValue)
                        }
                    }
                    PressableItem {
                        id: customCard
                        objectName: "customModeCard"
                        focusRadius: 12
                        accessibleName: kit.text("自訂模式", kit.revision)
                        onActivated: page.model.addCustomMode()
                        readonly property int index: templateGrid.cellCount - 1
                        readonly property bool isHovered: customHover.hovered
                        width: templateGrid.cellWidth
                        height: templateGrid.cardHeight
                        x: (index % templateGrid.columns) * (templateGrid.cellWidth + 12)
                        y: Math.floor(index / templateGrid.columns) * (templateGrid.cardHeight + 12)
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: kit.primaryAt(customCard.isHovered ? 0.04 : 0)
                            border.width: 1
                            border.color: kit.primaryAt(customCard.isHovered ? 0.2 : 0.1)
                        }
                        Column {
                            anchors.centerIn: parent
                            spacing: 6
                            Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "plus"; size: 20; tint: kit.tertiary }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: kit.text("自訂模式", kit.revision)
                                font.pixelSize: 13
                                color: kit.tertiary
                            }
                        }
                        HoverHandler { id: customHover; cursorShape: Qt.PointingHandCursor }
                        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: customCard.activated() }
                    }
                }
            }
        }
    }

    // The floating copy's shadow: soft layers below it, a little lower.
    Repeater {
        model: 4
        Rectangle {
            required property int index
            visible: floater.visible
            x: floater.x - index * 2
            y: floater.y + 8 - index * 2
            width: floater.width + index * 4
            height: floater.height + index * 4
            radius: 12 + index * 2
            scale: floater.scale
            color: Qt.rgba(0, 0, 0, 0.35 / 6)
        }
    }
    // The floating copy of the dragged card, over the page and never in the pointer's way.
    ModeCard {
        id: floater
        objectName: "floatingCard"
        visible: !!page.model && page.model.isDragging
        hasMenu: false
        enabled: false
        card: page.model ? page.model.floatingCard : ({})
        width: page.model ? page.model.floatingWidth : 160
        height: grid.cardHeight
        scale: 1.06
        readonly property point centre: page.model && visible
                                        ? grid.mapToItem(page, page.model.floatingPosition.x, page.model.floatingPosition.y)
                                        : Qt.point(0, 0)
        x: centre.x - width / 2
        y: centre.y - height / 2
    }
}
