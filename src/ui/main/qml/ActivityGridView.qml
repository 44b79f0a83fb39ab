import QtQuick
import "qrc:/Murvo/Kit/qml"

// A year of activity as a heat map, drawn from an ActivityGridModel.
Column {
    id: root
    property var model
    spacing: 6

    Item {
        id: canvas
        objectName: "gridCanvas"
        width: root.width
        height: root.model ? root.model.canvasHeight : 0
        // The model lays the cells out for the width the canvas is given.
        Binding {
            target: root.model
            property: "canvasWidth"
            value: canvas.width
            when: root.model !== null && root.model !== undefined
        }

        readonly property color base: kit.dark ? "white" : "black"
        function withAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
        readonly property var fills: [withAlpha(base, 0.07), kit.accentAt(0.15), kit.accentAt(0.35),
                                      kit.accentAt(0.65), kit.accentAt(1.0)]

        Repeater {
            model: root.model ? root.model.monthLabels : []
            Text {
                required property var modelData
                x: modelData.x
                y: modelData.centerY - height / 2
                text: modelData.text
                font.pixelSize: root.model.labelFontSize
                color: canvas.withAlpha(canvas.base, 0.30)
            }
        }
        Repeater {
            model: root.model ? root.model.weekdayLabels : []
            Text {
                required property var modelData
                x: modelData.rightX - width
                y: modelData.centerY - height / 2
                text: modelData.text
                font.pixelSize: root.model.labelFontSize
                color: canvas.withAlpha(canvas.base, 0.30)
            }
        }
        Repeater {
            objectName: "gridCells"
            model: root.model ? root.model.cells : []
            Rectangle {
                required property var modelData
                x: modelData.x
                y: modelData.y
                width: root.model.cellSize
                height: width
                radius: 2
                color: modelData.future ? "transparent" : canvas.fills[modelData.level]
                border.width: modelData.future ? 1 : 0
                border.color: canvas.withAlpha(canvas.base, 0.05)
            }
        }
        HoverHandler {
            id: hover
            onPointChanged: if (hovered && root.model) root.model.hover(point.position.x, point.position.y)
            onHoveredChanged: if (!hovered && root.model) root.model.hoverEnded()
        }
        Rectangle {
            objectName: "gridTooltip"
            visible: root.model ? root.model.tooltipVisible : false
            x: root.model ? root.model.tooltipPosition.x : 0
            y: root.model ? root.model.tooltipPosition.y : 0
            z: 10
            width: tip.implicitWidth + 16
            height: tip.implicitHeight + 8
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.85)
            Text {
                id: tip
                objectName: "gridTooltipText"
                anchors.centerIn: parent
                text: root.model ? root.model.tooltipText : ""
                font.pixelSize: 11
                color: "white"
            }
        }
    }
    Text {
        objectName: "gridTotal"
        width: root.width
        visible: text !== ""
        horizontalAlignment: Text.AlignHCenter
        text: root.model ? (kit.revision, root.model.totalLine) : ""
        font.pixelSize: 12
        color: kit.tertiary
    }
}
