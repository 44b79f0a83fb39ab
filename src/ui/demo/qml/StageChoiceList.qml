import QtQuick
import Murvo.Demo

// Choice rows sharing one highlight: when the selection moves, the highlight slides to the new
// row instead of one fading out and another in (at once under reduced motion).
Item {
    id: root
    objectName: "stageChoiceList"
    // [{title, detail}] or a list of titles
    property var choices: []
    property int selectedIndex: -1
    property real rowHeight: 40
    property real spacing: 2
    // Made with `index` and `modelData` of the row.
    property Component leading: null
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    signal chosen(int index)

    implicitWidth: 292
    implicitHeight: rows.implicitHeight

    Rectangle {
        objectName: "choiceListHighlight"
        width: root.width
        height: root.rowHeight
        radius: 10
        color: root.pal.onboardingBlueWash
        visible: root.selectedIndex >= 0 && root.selectedIndex < repeater.count
        y: Math.max(0, root.selectedIndex) * (root.rowHeight + root.spacing)
        Behavior on y {
            enabled: !DemoUi.reduceMotion
            NumberAnimation { duration: 350; easing.type: Easing.OutCubic }
        }
    }
    Column {
        id: rows
        width: root.width
        spacing: root.spacing
        Repeater {
            id: repeater
            model: root.choices
            StageChoiceRow {
                required property int index
                required property var modelData
                width: rows.width
                height: root.rowHeight
                dark: root.dark
                drawsHighlight: false
                title: typeof modelData === "string" ? modelData : (modelData.title || "")
                detail: typeof modelData === "string" ? "" : (modelData.detail || "")
                selected: index === root.selectedIndex
                leading: root.leading
                onClicked: root.chosen(index)
            }
        }
    }
}
