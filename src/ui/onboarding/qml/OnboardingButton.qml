import QtQuick
import "qrc:/Murvo/Kit/qml"

// The onboarding's one button look: primary (ink fill, paper label) or neutral (light fill,
// border), a disabled look, and a faint tint while hovered that deepens while pressed.
Item {
    id: button
    required property var colors
    property string title
    property string symbol
    property string emphasis: "primary"
    property bool active: true            // false gives the disabled look
    property bool pill: false
    property real radius: 10
    property real minWidth: 0
    property real hPadding: 16
    property real fontSize: 13
    property int fontWeight: Font.DemiBold
    signal clicked()

    readonly property bool primary: emphasis === "primary"
    readonly property bool hovering: area.containsMouse && active
    readonly property bool pressed: area.pressed && active
    readonly property color labelColor: !active ? colors.faintInk : primary ? colors.cardFill : colors.ink
    readonly property color tint: {
        if (!active) return "transparent"
        const strength = pressed ? (primary ? 0.08 : (colors.dark ? 0.1 : 0.08)) : hovering ? (primary ? 0.04 : (colors.dark ? 0.06 : 0.04)) : 0
        if (strength === 0) return "transparent"
        if (primary) return Qt.rgba(colors.cardFill.r, colors.cardFill.g, colors.cardFill.b, strength)
        return colors.dark ? Qt.rgba(1, 1, 1, strength) : Qt.rgba(0, 0, 0, strength)
    }

    implicitHeight: 40
    implicitWidth: Math.max(minWidth, content.implicitWidth + 2 * hPadding)

    Rectangle {
        id: face
        objectName: "buttonFace"
        anchors.fill: parent
        radius: button.pill ? height / 2 : button.radius
        color: !button.active ? button.colors.disabledFill : button.primary ? button.colors.primaryFill : button.colors.neutralFill
        border.width: !button.active || !button.primary ? 1 : 0
        border.color: !button.active ? button.colors.disabledBorder : button.colors.neutralBorder
        Rectangle { anchors.fill: parent; radius: parent.radius; color: button.tint }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            visible: button.symbol !== ""
            name: button.symbol
            size: button.fontSize
            tint: button.labelColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "buttonTitle"
            text: button.title
            color: button.labelColor
            font.pixelSize: button.fontSize
            font.weight: button.fontWeight
            elide: Text.ElideNone
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (button.active) button.clicked()
    }
}
