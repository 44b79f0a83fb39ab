import QtQuick
import QtQuick.Layouts
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// A choice in a step (a tool, a feature): leading view, title, optional detail, and the check
// mark and highlight when selected.
PressableItem {
    id: root
    objectName: "stageChoiceRow"
    property string title: ""
    property string detail: ""
    property bool selected: false
    property Component leading: null
    // Off when a StageChoiceList slides one shared highlight behind its rows.
    property bool drawsHighlight: true
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    signal clicked()
    implicitHeight: 40
    implicitWidth: 292
    Accessible.role: Accessible.RadioButton
    accessibleName: title
    Accessible.checkable: true
    Accessible.checked: selected
    focusRadius: 10
    onActivated: root.clicked()

    Rectangle {
        objectName: "choiceHighlight"
        anchors.fill: parent
        radius: 10
        color: root.pal.onboardingBlueWash
        opacity: root.selected && root.drawsHighlight ? 1 : 0
        Behavior on opacity { enabled: !DemoUi.reduceMotion; NumberAnimation { duration: 250 } }
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10
        Loader { sourceComponent: root.leading; active: root.leading !== null; visible: active }
        Text {
            text: root.title
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.selected ? root.pal.onboardingInk : root.pal.onboardingMutedInk
        }
        Text {
            visible: root.detail !== ""
            text: root.detail
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.pal.onboardingGrayInk
        }
        Item { Layout.fillWidth: true }
        Symbol {
            objectName: "choiceCheck"
            visible: root.selected
            name: "checkmark.circle.fill"
            size: 16
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            tint: root.pal.accentBlue
        }
    }
    TapHandler { onTapped: root.activated() }
    PointingHand {}
}
