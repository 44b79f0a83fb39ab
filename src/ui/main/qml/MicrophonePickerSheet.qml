import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"

// The microphone picker: a 420 pt sheet listing the system default and every input, the chosen
// one with a live level bar. Its presenter shows it inside a popup or a window and closes it
// through `dismissed`; the model starts the preview when shown and stops it when hidden.
Item {
    id: root
    property var model
    signal dismissed()

    width: 420
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 40

    // The preview runs while the sheet shows a model.
    property var shownModel: null
    function follow() {
        if (shownModel === model) return
        if (shownModel) shownModel.hidden()
        shownModel = model ? model : null
        if (shownModel) shownModel.shown()
    }
    onModelChanged: follow()
    Component.onCompleted: follow()
    Component.onDestruction: if (shownModel) shownModel.hidden()

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: root.width - 40
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "pickerTitle"
                text: root.model ? (kit.revision, root.model.title) : ""
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: kit.primary
            }
            Item { Layout.fillWidth: true }
            PressableItem {
                id: closeButton
                objectName: "pickerClose"
                implicitWidth: 24
                implicitHeight: 24
                focusRadius: 12
                accessibleName: kit.text("關閉視窗", kit.revision)
                onActivated: root.dismissed()
                Rectangle { anchors.fill: parent; radius: 12; color: kit.primaryAt(0.1) }
                Symbol { anchors.centerIn: parent; name: "xmark"; size: 11; tint: kit.secondary }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: closeButton.activated() }
            }
        }

        Text {
            objectName: "pickerDescription"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: root.model ? (kit.revision, root.model.description) : ""
            font.pixelSize: 12
            color: kit.secondary
        }

        ColumnLayout {
            objectName: "pickerCards"
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: root.model ? root.model.cards : []
                PressableItem {
                    id: card
                    required property var modelData
                    required property int index
                    readonly property bool highlighted: modelData.selected && !modelData.disabled
                    objectName: "card_" + modelData.key
                    Layout.fillWidth: true
                    implicitHeight: cardRow.implicitHeight + 8
                    focusRadius: 8
                    enabled: !modelData.disabled
                    accessibleName: modelData.title
                    Accessible.role: Accessible.RadioButton
                    Accessible.checkable: true
                    Accessible.checked: modelData.selected
                    onActivated: root.model.choose(index)
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: card.highlighted ? kit.accentFaint : "transparent"
                        border.width: card.highlighted ? 1.5 : 0
                        border.color: card.highlighted ? kit.accentMedium : "transparent"
                    }

                    RowLayout {
                        id: cardRow
                        x: 8
                        y: 4
                        width: card.width - 16
                        spacing: 12
                        Symbol {
                            objectName: "cardMark"
                            name: card.modelData.selected ? "checkmark.circle.fill" : "circle"
                            size: 20
                            tint: card.modelData.selected ? kit.accent : kit.secondary
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Text {
                                objectName: "cardTitle"
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                text: card.modelData.title
                                font.pixelSize: 13
                                color: card.modelData.disabled ? kit.tertiary : kit.primary
                            }
                            Text {
                                objectName: "cardSubtitle"
                                text: card.modelData.subtitle
                                font.pixelSize: 11
                                color: card.modelData.disabled ? kit.primaryAt(0.25) : kit.secondary
                            }
                        }
                        Row {
                            objectName: "levelBar"
                            visible: card.modelData.metered
                            spacing: 2
                            readonly property var fills: root.model ? root.model.barFillList(root.model.level, 6) : []
                            Repeater {
                                model: 6
                                Rectangle {
                                    required property int index
                                    readonly property real fill: parent.fills.length > index ? parent.fills[index] : 0
                                    objectName: "bar_" + index
                                    width: 4
                                    height: 14
                                    radius: 2
                                    color: fill > 0 ? Qt.rgba(0.2, 0.78, 0.35, 0.3 + 0.7 * fill) : kit.primaryAt(0.1)
                                    Behavior on color { ColorAnimation { duration: 80; easing.type: Easing.OutQuad } }
                                }
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.activated()
                    }
                }
            }
        }
    }
}
