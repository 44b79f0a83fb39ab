import QtQuick
import Murvo.Onboarding

// The onboarding's own colours in the current scheme: the onboarding palette's values.
QtObject {
    property bool dark: false
    readonly property var scheme: dark ? OnboardingPaletteValues.dark : OnboardingPaletteValues.light
    readonly property color ink: scheme.onboardingInk
    readonly property color mutedInk: scheme.onboardingMutedInk
    readonly property color grayInk: scheme.onboardingGrayInk
    readonly property color quietInk: scheme.onboardingQuietInk
    readonly property color faintInk: scheme.onboardingFaintInk
    readonly property color green: scheme.onboardingGreen
    readonly property color greenWash: scheme.onboardingGreenWash
    readonly property color blueWash: scheme.onboardingBlueWash
    readonly property color hairline: scheme.onboardingHairline
    readonly property color subtleFill: scheme.onboardingSubtleFill
    readonly property color neutralFill: scheme.onboardingNeutralFill
    readonly property color surface: scheme.onboardingSurface
    readonly property color cardFill: scheme.onboardingCardFill
    readonly property color primaryFill: scheme.onboardingPrimaryFill
    readonly property color neutralBorder: scheme.onboardingNeutralBorder
    readonly property color disabledFill: scheme.onboardingDisabledFill
    readonly property color disabledBorder: scheme.onboardingDisabledBorder
    readonly property color backdrop: scheme.backdrop
    readonly property color accent: scheme.accentBlue
}
