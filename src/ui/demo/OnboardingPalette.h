#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace murvo {

// The onboarding window's own colours: each comes in a dark and a light variant, all opaque.
class OnboardingPalette {
public:
    enum class Name {
        Ink,
        MutedInk,
        GrayInk,
        QuietInk,
        FaintInk,
        Green,
        GreenWash,
        BlueWash,
        Hairline,
        SubtleFill,
        NeutralFill,
        Surface,
        CardFill,
        PrimaryFill,
        NeutralBorder,
        DisabledFill,
        DisabledBorder,
    };
    static constexpr int count = 17;

    static QColor color(Name name, bool dark);
    // The QML-side key of a colour: "onboardingInk", "onboardingMutedInk", ...
    static QString key(Name name);
    static std::optional<Name> fromKey(const QString& key);
    // Every colour of one scheme by key, plus the scheme-independent demonstration colours
    // ("demoAvatarSlate", "demoAvatarGraphite", "accentBlue") and "backdrop".
    static QVariantMap forScheme(bool dark);

    // The two chat participants of the demonstrations; the same in both schemes.
    static QColor demoAvatarSlate();
    static QColor demoAvatarGraphite();
    // What marks new, chosen or waiting things; the main window's accent.
    static QColor accentBlue();
    // The opaque colour behind the onboarding window's content.
    static QColor backdrop(bool dark);
};

}  // namespace murvo
