import QtQuick

// The onboarding's own colours, light and dark.
QtObject {
    property bool dark: false
    function pick(d, l) { return dark ? Qt.rgba(d[0] / 255, d[1] / 255, d[2] / 255, 1) : Qt.rgba(l[0] / 255, l[1] / 255, l[2] / 255, 1) }
    readonly property color ink: pick([245, 245, 245], [28, 28, 30])
    readonly property color mutedInk: pick([184, 184, 189], [84, 84, 90])
    readonly property color grayInk: pick([160, 160, 166], [102, 102, 108])
    readonly property color quietInk: pick([161, 161, 170], [107, 107, 118])
    readonly property color faintInk: pick([114, 114, 120], [147, 147, 154])
    readonly property color green: pick([114, 214, 157], [25, 115, 66])
    readonly property color greenWash: pick([33, 55, 42], [234, 246, 238])
    readonly property color blueWash: pick([34, 56, 77], [231, 241, 252])
    readonly property color hairline: pick([65, 65, 69], [218, 218, 221])
    readonly property color subtleFill: pick([45, 45, 48], [240, 240, 243])
    readonly property color neutralFill: pick([50, 50, 53], [235, 235, 238])
    readonly property color surface: pick([37, 37, 38], [255, 255, 255])
    readonly property color cardFill: pick([24, 24, 27], [255, 255, 255])
    readonly property color primaryFill: pick([244, 244, 245], [24, 24, 27])
    readonly property color neutralBorder: pick([128, 128, 136], [130, 130, 138])
    readonly property color disabledFill: pick([39, 39, 42], [232, 232, 236])
    readonly property color disabledBorder: pick([58, 58, 61], [216, 216, 222])
    readonly property color backdrop: pick([28, 28, 28], [247, 247, 248])
    readonly property color accent: Qt.rgba(7 / 255, 153 / 255, 1, 1)
}
