import QtQuick
import Murvo.Demo

// The demonstration card: content on the onboarding surface with a hairline edge.
Rectangle {
    id: root
    property real topPadding: 10
    property real leftPadding: 12
    property real bottomPadding: 10
    property real rightPadding: 12
    property bool dark: kit.dark
    default property alias content: holder.data
    readonly property var pal: DemoUi.palette(dark)

    implicitHeight: holder.childrenRect.height + topPadding + bottomPadding
    radius: 12
    color: pal.onboardingSurface
    border.width: 1
    border.color: pal.onboardingHairline

    // An outline over the card, for a chosen card.
    property real outlineWidth: 0
    property color outlineColor: "transparent"
    property real outlineOpacity: 0

    Item {
        id: holder
        x: root.leftPadding
        y: root.topPadding
        width: root.width - root.leftPadding - root.rightPadding
        height: childrenRect.height
    }
    Rectangle {
        objectName: "cardOutline"
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.outlineWidth
        border.color: root.outlineColor
        opacity: root.outlineOpacity
        visible: root.outlineWidth > 0
    }
}
