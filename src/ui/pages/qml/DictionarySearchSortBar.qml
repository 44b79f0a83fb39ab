import QtQuick
import QtQuick.Controls
import "qrc:/Murvo/Kit/qml"

// The search field on the left and the sort menu on the right.
Item {
    id: root
    property var page
    readonly property bool tinted: page ? !page.sortIsDefault : false

    implicitHeight: 32

    SettingsSearchField {
        id: search
        objectName: "dictionarySearch"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(280, root.width - sortButton.width - 10)
        placeholder: kit.text("搜尋詞彙…", kit.revision)
        text: root.page ? root.page.searchText : ""
        onTextChanged: if (root.page && root.page.searchText !== text) root.page.searchText = text
    }

    PressableItem {
        id: sortButton
        objectName: "sortButton"
        accessibleName: sortLabelText.text
        onActivated: sortMenu.popup(sortButton, 0, sortButton.height + 4)
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: sortLabel.implicitWidth + 24
        height: 32
        CardSurface { anchors.fill: parent; cornerRadius: 8 }
        Rectangle {
            objectName: "sortTint"
            anchors.fill: parent
            radius: 8
            visible: root.tinted
            color: kit.accentAt(0.08)
        }
        Row {
            id: sortLabel
            anchors.centerIn: parent
            spacing: 5
            Symbol {
                objectName: "sortArrow"
                anchors.verticalCenter: parent.verticalCenter
                name: root.page ? root.page.sortArrow : "arrow.up"
                size: 12
                tint: root.tinted ? kit.accent : kit.secondary
            }
            Text {
                id: sortLabelText
                objectName: "sortLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.page ? root.page.sortLabel : ""
                font.pixelSize: 13
                color: root.tinted ? kit.accent : kit.secondary
            }
        }
        PointingHand {}
        TapHandler { onTapped: sortButton.activated() }

        Menu {
            id: sortMenu
            objectName: "sortMenu"
            Repeater {
                model: root.page ? root.page.sortOptions : []
                MenuEntry {
                    required property var modelData
                    objectName: "sortOption_" + modelData.raw
                    text: modelData.label
                    checkable: true
                    checked: modelData.checked
                    onTriggered: {
                        checked = Qt.binding(() => modelData.checked)
                        root.page.setSortOrder(modelData.raw)
                    }
                }
            }
        }
    }
}
