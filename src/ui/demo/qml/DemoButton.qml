import QtQuick
import "qrc:/Murvo/Kit/qml"
import Murvo.Demo

// The onboarding's rounded button: primary (light on dark, or dark on light), neutral
// (bordered) or disabled; the pointing hand over it, also while disabled.
PressableItem {
    id: root
    property string title: ""
    property string symbol: ""
    property bool primary: true
    property bool isEnabled: true
    property real cornerRadius: 8
    property real horizontalPadding: 18
    property real fontSize: 13
    property int fontWeight: Font.Medium
    property bool dark: kit.dark
    readonly property var pal: DemoUi.palette(dark)
    readonly property color ink: !isEnabled ? pal.onboardingFaintInk : primary ? pal.onboardingCardFill : pal.onboardingInk
    signal clicked()

    implicitWidth: row.implicitWidth + 2 * horizontalPadding
    implicitHeight: 34
    accessibleName: title
    // It keeps the enabled look's pointer while disabled, so `enabled` stays true.
    onActivated: if (root.isEnabled) root.clicked()

    Rectangle {
        id: face
        anchors.fill: parent
        radius: root.cornerRadius
        color: !root.isEnabled ? root.pal.onboardingDisabledFill
                              : root.primary ? root.pal.onboardingPrimaryFill : root.pal.onboardingNeutralFill
        border.width: root.primary && root.isEnabled ? 0 : 1
        border.color: root.isEnabled ? root.pal.onboardingNeutralBorder : root.pal.onboardingDisabledBorder
        opacity: tap.pressed && root.isEnabled ? 0.85 : 1
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            visible: root.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: root.fontSize
            tint: root.ink
        }
        Text {
            objectName: "buttonTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font.pixelSize: root.fontSize
            font.weight: root.fontWeight
            color: root.ink
        }
    }
    TapHandler {
        id: tap
        onTapped: root.activated()
    }
    PointingHand {}
}
