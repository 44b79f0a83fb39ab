// The kit's looks as numbers: theme colours, backgrounds, card surfaces, grouped-row corners,
// hairlines and key caps, in both appearances.
#include "ui/kit/KitStyle.h"
#include "ui/kit/ThemeColor.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Calls the theme and kit functions directly, without a window or QML, and compares what they
// return with fixed numbers. Expected colours are written as four channels from 0 to 1 and go
// through `expectColor`, which allows for rounding; sizes and radii are compared without such a
// tolerance. Where a result depends on several inputs, a table holds one case per combination and
// a trace names the case that failed.
struct Rgba {
    double r, g, b, a;
};

// The tolerance absorbs the rounding of QColor's stored channels but stays below one 8-bit step,
// about 0.0039. It is strict enough to notice an alpha squeezed into 8 bits: 0.06 would become
// 15/255, about 0.0588, and fail.
void expectColor(const QColor& c, Rgba want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(c.redF(), want.r, 1e-3);
    EXPECT_NEAR(c.greenF(), want.g, 1e-3);
    EXPECT_NEAR(c.blueF(), want.b, 1e-3);
    EXPECT_NEAR(c.alphaF(), want.a, 1e-3);
}

TEST(ThemeColorTest, AccentAndItsTintsAreOneSharedBlue) {
    expectColor(ThemeColor::accent(), {7 / 255.0, 0.6, 1.0, 1.0}, "accent");
    expectColor(ThemeColor::accentFaint(), {7 / 255.0, 0.6, 1.0, 0.12}, "faint");
    expectColor(ThemeColor::accentMedium(), {7 / 255.0, 0.6, 1.0, 0.45}, "medium");
    // Compares addresses, not colours: each call has to return a reference to the same object.
    EXPECT_EQ(&ThemeColor::accent(), &ThemeColor::accent());
    // The muted forms follow the primary colour of the appearance.
    expectColor(ThemeColor::primaryMuted(false), {0, 0, 0, 0.5}, "muted light");
    expectColor(ThemeColor::primaryMuted(true), {1, 1, 1, 0.5}, "muted dark");
    expectColor(ThemeColor::primaryFaint(true), {1, 1, 1, 0.06}, "faint dark");
}

// The channels are 8-bit values divided by 255. The sidebar is lighter than the page in the dark
// appearance, 40 against 28, and darker in the light one, 235 against 243.
TEST(KitStyleTest, BackgroundsPerAppearance) {
    expectColor(KitStyle::pageBackground(true), {28 / 255.0, 28 / 255.0, 30 / 255.0, 1}, "page dark");
    expectColor(KitStyle::pageBackground(false), {243 / 255.0, 243 / 255.0, 245 / 255.0, 1}, "page light");
    expectColor(KitStyle::sidebarBackground(true), {40 / 255.0, 40 / 255.0, 42 / 255.0, 1}, "sidebar dark");
    expectColor(KitStyle::sidebarBackground(false), {235 / 255.0, 235 / 255.0, 237 / 255.0, 1}, "sidebar light");
}

// Highlighting widens the shadow radius from 3 to 5 in both appearances. In the dark one it also
// lifts the fill from 0.06 to 0.09 while the shadow stays transparent; in the light one the fill
// stays white and the shadow goes from 0.05 to 0.09. The border depends on the appearance alone.
TEST(KitStyleTest, CardSurfaceTable) {
    struct Case {
        bool dark, highlighted;
        Rgba fill, shadow;
        double radius;
        Rgba border;
    };
    const Case cases[] = {
        {true, false, {1, 1, 1, 0.06}, {0, 0, 0, 0}, 3, {1, 1, 1, 0.09}},
        {true, true, {1, 1, 1, 0.09}, {0, 0, 0, 0}, 5, {1, 1, 1, 0.09}},
        {false, false, {1, 1, 1, 1}, {0, 0, 0, 0.05}, 3, {0, 0, 0, 0.08}},
        {false, true, {1, 1, 1, 1}, {0, 0, 0, 0.09}, 5, {0, 0, 0, 0.08}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dark " << c.dark << " highlighted " << c.highlighted);
        const auto s = KitStyle::cardSurface(c.dark, c.highlighted);
        expectColor(s.fill, c.fill, "fill");
        expectColor(s.shadowColor, c.shadow, "shadow");
        EXPECT_EQ(s.shadowRadius, c.radius);
        expectColor(s.border, c.border, "border");
    }
}

TEST(KitStyleTest, GroupedRowCornersAndHairlines) {
    using P = GroupedRowPosition;
    // The pair is the top radius, then the bottom one, so only the outer ends of a group are
    // rounded. The extra parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ(KitStyle::groupedRowRadii(P::only), (KitStyle::Radii{12, 12}));
    EXPECT_EQ(KitStyle::groupedRowRadii(P::first), (KitStyle::Radii{12, 0}));
    EXPECT_EQ(KitStyle::groupedRowRadii(P::middle), (KitStyle::Radii{0, 0}));
    EXPECT_EQ(KitStyle::groupedRowRadii(P::last), (KitStyle::Radii{0, 12}));
    // Names from QML; anything unknown is a row alone.
    EXPECT_EQ(KitStyle::groupedRowPosition(QStringLiteral("last")), P::last);
    EXPECT_EQ(KitStyle::groupedRowPosition(QStringLiteral("bogus")), P::only);
    expectColor(KitStyle::groupedRowFill(true), {1, 1, 1, 0.06}, "grouped dark");
    expectColor(KitStyle::groupedRowFill(false), {1, 1, 1, 1}, "grouped light");

    // The line is one device pixel thick, 1 divided by the scale: 0.5 at a scale of 2.
    EXPECT_DOUBLE_EQ(KitStyle::hairline(2), 0.5);
    EXPECT_DOUBLE_EQ(KitStyle::hairline(1), 1);
    // A scale not known yet must not make an infinite line.
    EXPECT_DOUBLE_EQ(KitStyle::hairline(0), 1);
}

// A flat cap is as tall as its text but at least 24. A raised one with a text 10 wide would need
// 10 + 16 = 26, which is under its minimum of 28.
TEST(KitStyleTest, KeycapSizesGrowWithTheLabel) {
    struct Case {
        bool raised;
        QSizeF text, cap;
    };
    const Case cases[] = {
        {false, {10, 14}, {38, 24}},   // narrow label: the minimum 26 plus 2 × 6 padding
        {false, {40, 14}, {52, 24}},   // wider than 26: text plus padding
        {false, {10, 30}, {38, 30}},   // a tall line makes a tall cap
        {true, {10, 17}, {28, 28}},    // narrow label: 28 × 28
        {true, {60, 17}, {76, 28}},    // 8 pt padding each side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raised " << c.raised << " text " << c.text.width());
        EXPECT_EQ(KitStyle::keycapSize(c.raised, c.text), c.cap);
    }
    EXPECT_EQ(KitStyle::keycapSpacing(true), 4);
    EXPECT_EQ(KitStyle::keycapSpacing(false), 3);
}

TEST(KitStyleTest, OnlyTheRaisedCapFollowsTheAppearance) {
    const auto raisedDark = KitStyle::keycap(true, true);
    const auto raisedLight = KitStyle::keycap(true, false);
    expectColor(raisedDark.face, {0.3, 0.3, 0.3, 1}, "face dark");
    expectColor(raisedLight.face, {1, 1, 1, 1}, "face light");
    expectColor(raisedDark.lip, {0, 0, 0, 0.55}, "lip dark");
    expectColor(raisedLight.lip, {0, 0, 0, 0.20}, "lip light");
    expectColor(raisedDark.shadow, {0, 0, 0, 0.30}, "shadow dark");
    expectColor(raisedLight.shadow, {0, 0, 0, 0.08}, "shadow light");
    expectColor(raisedDark.edge, {1, 1, 1, 0.18}, "edge dark");
    expectColor(raisedLight.edge, {0, 0, 0, 0.14}, "edge light");
    EXPECT_EQ(raisedDark.fontSize, 14);

    const auto flatDark = KitStyle::keycap(false, true);
    const auto flatLight = KitStyle::keycap(false, false);
    EXPECT_EQ(flatDark.fontSize, 12);
    // Only the alpha matters here, since a fully transparent lip shows no colour.
    EXPECT_EQ(flatDark.lip.alpha(), 0);
    // Apart from the adaptive primary colour the flat cap is the same in both.
    EXPECT_EQ(flatDark.face.alphaF(), flatLight.face.alphaF());
    expectColor(flatLight.face, {0, 0, 0, 0.08}, "flat face");
    expectColor(flatDark.edge, {1, 1, 1, 0.12}, "flat edge");
    // The shadow is compared whole, unlike the face, because it doesn't take the primary colour.
    EXPECT_EQ(flatDark.shadow, flatLight.shadow);
}

}  // namespace
