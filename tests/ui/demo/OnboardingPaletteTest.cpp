// The onboarding palette by scheme, the demonstration colours and the fixed scripts.
#include "ui/demo/DemoScript.h"
#include "ui/demo/OnboardingPalette.h"

#include <gtest/gtest.h>

using namespace murvo;
using Name = OnboardingPalette::Name;

namespace {

// Checks the onboarding colours for both schemes, their string keys, and the fixed scripts of the
// demonstrations. A colour can be had one at a time through color() or as a map for a whole scheme
// through forScheme(), and fromKey() must undo key(). The script tests build scripts for different
// tools and compare their fields, then check that the tool keys convert back in the same way.
TEST(OnboardingPaletteTest, EachColourHasItsSchemeVariantAndIsOpaque) {
    struct Case {
        Name name;
        QColor dark, light;
    };
    // Only a sample of names has its exact values here; the loop over the count below covers the
    // rest for keys and opacity.
    const Case cases[] = {
        {Name::Ink, QColor(245, 245, 245), QColor(28, 28, 30)},
        {Name::FaintInk, QColor(114, 114, 120), QColor(147, 147, 154)},
        {Name::Green, QColor(114, 214, 157), QColor(25, 115, 66)},
        {Name::BlueWash, QColor(34, 56, 77), QColor(231, 241, 252)},
        {Name::Surface, QColor(37, 37, 38), QColor(255, 255, 255)},
        {Name::PrimaryFill, QColor(244, 244, 245), QColor(24, 24, 27)},
        {Name::DisabledBorder, QColor(58, 58, 61), QColor(216, 216, 222)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(OnboardingPalette::key(c.name).toStdString());
        EXPECT_EQ(OnboardingPalette::color(c.name, true), c.dark);
        EXPECT_EQ(OnboardingPalette::color(c.name, false), c.light);
    }
    // The cast relies on the values of Name running from 0 to count - 1 without a gap.
    for (int i = 0; i < OnboardingPalette::count; ++i) {
        const auto name = static_cast<Name>(i);
        // The round trip also proves the keys distinct: if two names shared a key, one of them
        // would come back as the other.
        EXPECT_EQ(OnboardingPalette::fromKey(OnboardingPalette::key(name)), name);
        EXPECT_EQ(OnboardingPalette::color(name, true).alpha(), 255);
        EXPECT_EQ(OnboardingPalette::color(name, false).alpha(), 255);
    }
    // An unknown key gives no name at all, not some default colour.
    EXPECT_FALSE(OnboardingPalette::fromKey(QStringLiteral("onboardingPink")));
    const QVariantMap dark = OnboardingPalette::forScheme(true);
    // The map has four entries more than there are names, so adding another shared colour means
    // raising this number.
    EXPECT_EQ(dark.size(), OnboardingPalette::count + 4);
    EXPECT_EQ(dark.value(QStringLiteral("accentBlue")).value<QColor>(), QColor(7, 153, 255));
    // The accent is the same in both schemes, unlike the sampled colours above.
    EXPECT_EQ(OnboardingPalette::forScheme(false).value(QStringLiteral("accentBlue")), dark.value(QStringLiteral("accentBlue")));
}

TEST(OnboardingPaletteTest, PrimaryButtonsAreLightOnDarkInTheLightScheme) {
    // Compares relations, not values, so it holds through small colour changes. In the light
    // scheme the fill is 24, 24, 27, a lightness of about 25 out of 255; in the dark one it is
    // 244, 244, 245, about 244.
    EXPECT_LT(OnboardingPalette::color(Name::PrimaryFill, false).lightness(), OnboardingPalette::color(Name::CardFill, false).lightness());
    EXPECT_GT(OnboardingPalette::color(Name::PrimaryFill, true).lightness(), OnboardingPalette::color(Name::CardFill, true).lightness());
}

TEST(OnboardingPaletteTest, Backdrop) {
    // QColor keeps 16 bits per channel and compares them exactly: 0.11 gives about 7209, while an
    // 8-bit 28 becomes 28 * 257 = 7196. QColor(28, 28, 28) would therefore not be equal.
    EXPECT_EQ(OnboardingPalette::backdrop(true), QColor::fromRgbF(0.11f, 0.11f, 0.11f));
    EXPECT_EQ(OnboardingPalette::backdrop(false), QColor(247, 247, 248));
}

TEST(DemoScriptTest, ScriptsDifferByToolOnlyInHeaderAndFirstMessage) {
    const DemoScript claude = DemoScript::portfolioPrompt(OnboardingTool::Claude);
    const DemoScript other = DemoScript::portfolioPrompt(OnboardingTool::Other);
    EXPECT_EQ(claude.headerTool, OnboardingTool::Claude);
    // Stops the test on a wrong count, since the next lines index the list.
    ASSERT_EQ(claude.messages.size(), 1u);
    EXPECT_EQ(claude.messages[0].name, QStringLiteral("Claude"));
    EXPECT_FALSE(claude.messages[0].lookUpName);
    EXPECT_EQ(other.messages[0].name, QStringLiteral("你的工具"));
    EXPECT_TRUE(other.messages[0].lookUpName);
    EXPECT_EQ(claude.raw, other.raw);
    EXPECT_EQ(claude.polished, other.polished);
    EXPECT_EQ(claude.placeholder, QStringLiteral("你說的需求，會出現在這裡。"));

    const DemoScript live = DemoScript::toolPrompt(OnboardingTool::Cursor, std::nullopt, QString());
    // With nullopt passed in, raw holds no value and the variant says the script is not scripted;
    // the chat below says it is.
    EXPECT_FALSE(live.raw.has_value());
    EXPECT_FALSE(live.toVariant().value(QStringLiteral("scripted")).toBool());

    const DemoScript chat = DemoScript::teamChat();
    EXPECT_FALSE(chat.headerTool);
    EXPECT_EQ(chat.channelTitle, QStringLiteral("# 產品週會"));
    ASSERT_EQ(chat.messages.size(), 2u);
    EXPECT_EQ(chat.messages[0].avatar.letter, QStringLiteral("禾"));
    EXPECT_EQ(chat.messages[0].avatar.color, OnboardingPalette::demoAvatarSlate());
    EXPECT_EQ(chat.messages[1].avatar.color, OnboardingPalette::demoAvatarGraphite());
    EXPECT_FALSE(chat.messages[1].lookUpName);  // "Tomas" stays as it is
    EXPECT_TRUE(chat.toVariant().value(QStringLiteral("scripted")).toBool());
}

TEST(DemoScriptTest, ToolKeys) {
    EXPECT_EQ(onboardingToolFromKey(QStringLiteral("codex")), OnboardingTool::Codex);
    // Keys are matched by case, and neither a wrong case nor an empty key falls back to Other.
    EXPECT_FALSE(onboardingToolFromKey(QStringLiteral("Codex")));
    EXPECT_FALSE(onboardingToolFromKey(QString()));
    // The list is written out by hand, so a tool added to the enum has to be added here to be
    // covered.
    for (auto tool : {OnboardingTool::Claude, OnboardingTool::Cursor, OnboardingTool::Codex, OnboardingTool::Other})
        EXPECT_EQ(onboardingToolFromKey(onboardingToolKey(tool)), tool);
}

}  // namespace
