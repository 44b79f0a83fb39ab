/*
 * Keeps one table of paired dark and light colours and answers by enum name, by QML key, or with a
 * whole map for one scheme. The enum value is the row index in both directions: color and key
 * index the table with it, and fromKey casts the row it found back to a Name. forScheme adds four
 * colours from outside the table to the map.
 */
#include "ui/demo/OnboardingPalette.h"

#include <array>

namespace murvo {

namespace {
struct Entry {
    const char* key;
    QRgb dark;
    QRgb light;
};

// Rows must stand in the order of OnboardingPalette::Name: GrayInk is 2, so it reads the third
// row. A swapped row still compiles and gives a wrong colour. More rows than `count` fail to
// compile, but fewer leave null keys and black at the end.
constexpr std::array<Entry, OnboardingPalette::count> entries{{
    {"onboardingInk", qRgb(245, 245, 245), qRgb(28, 28, 30)},
    {"onboardingMutedInk", qRgb(184, 184, 189), qRgb(84, 84, 90)},
    {"onboardingGrayInk", qRgb(160, 160, 166), qRgb(102, 102, 108)},
    {"onboardingQuietInk", qRgb(161, 161, 170), qRgb(107, 107, 118)},
    {"onboardingFaintInk", qRgb(114, 114, 120), qRgb(147, 147, 154)},
    {"onboardingGreen", qRgb(114, 214, 157), qRgb(25, 115, 66)},
    {"onboardingGreenWash", qRgb(33, 55, 42), qRgb(234, 246, 238)},
    {"onboardingBlueWash", qRgb(34, 56, 77), qRgb(231, 241, 252)},
    {"onboardingHairline", qRgb(65, 65, 69), qRgb(218, 218, 221)},
    {"onboardingSubtleFill", qRgb(45, 45, 48), qRgb(240, 240, 243)},
    {"onboardingNeutralFill", qRgb(50, 50, 53), qRgb(235, 235, 238)},
    {"onboardingSurface", qRgb(37, 37, 38), qRgb(255, 255, 255)},
    {"onboardingCardFill", qRgb(24, 24, 27), qRgb(255, 255, 255)},
    {"onboardingPrimaryFill", qRgb(244, 244, 245), qRgb(24, 24, 27)},
    {"onboardingNeutralBorder", qRgb(128, 128, 136), qRgb(130, 130, 138)},
    {"onboardingDisabledFill", qRgb(39, 39, 42), qRgb(232, 232, 236)},
    {"onboardingDisabledBorder", qRgb(58, 58, 61), qRgb(216, 216, 222)},
}};
}  // namespace

QColor OnboardingPalette::color(Name name, bool dark) {
    const Entry& e = entries[static_cast<size_t>(name)];
    // QColor::fromRgb ignores the alpha of a QRgb, so the result is opaque.
    return QColor::fromRgb(dark ? e.dark : e.light);
}

QString OnboardingPalette::key(Name name) { return QString::fromLatin1(entries[static_cast<size_t>(name)].key); }

// An exact, case-sensitive search of the table alone: "accentBlue" and "backdrop" give nullopt,
// although forScheme offers them.
std::optional<OnboardingPalette::Name> OnboardingPalette::fromKey(const QString& key) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (key == QLatin1String(entries[i].key)) return static_cast<Name>(i);
    return std::nullopt;
}

QVariantMap OnboardingPalette::forScheme(bool dark) {
    QVariantMap map;
    for (size_t i = 0; i < entries.size(); ++i) map.insert(key(static_cast<Name>(i)), color(static_cast<Name>(i), dark));
    map.insert(QStringLiteral("demoAvatarSlate"), demoAvatarSlate());
    map.insert(QStringLiteral("demoAvatarGraphite"), demoAvatarGraphite());
    map.insert(QStringLiteral("accentBlue"), accentBlue());
    map.insert(QStringLiteral("backdrop"), backdrop(dark));
    return map;
}

QColor OnboardingPalette::demoAvatarSlate() { return QColor(113, 113, 122); }
QColor OnboardingPalette::demoAvatarGraphite() { return QColor(82, 82, 91); }
QColor OnboardingPalette::accentBlue() { return QColor(7, 153, 255); }
QColor OnboardingPalette::backdrop(bool dark) { return dark ? QColor::fromRgbF(0.11f, 0.11f, 0.11f) : QColor(247, 247, 248); }

}  // namespace murvo
