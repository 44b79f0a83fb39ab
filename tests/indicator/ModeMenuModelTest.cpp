/*
 * Checks the list buildModeMenuItems returns: an automatic item, a separator, then one row per
 * mode, or a single disabled row when there are no modes. Because of the two leading rows, mode i
 * sits at items[2 + i], and the tests index by that offset. They follow how the modifier setting
 * becomes shortcut text and how the current name and the manual flag decide which rows are marked.
 */
#include "indicator/ModeMenuModel.h"

#include <gtest/gtest.h>

using namespace murvo;
using Kind = ModeMenuItem::Kind;

namespace {

// Only index 1 carries an icon, so a list of two or more has both an icon of its own and, at index
// 0, a mode that needs the fallback.
std::vector<CapsuleMode> modes(int count) {
    std::vector<CapsuleMode> list;
    for (int i = 0; i < count; ++i)
        list.push_back({QStringLiteral("id%1").arg(i), QStringLiteral("模式%1").arg(i),
                        i == 1 ? std::optional<QString>(QStringLiteral("envelope")) : std::nullopt});
    return list;
}

std::vector<ModeMenuItem> build(int count, const QString& modifier, std::optional<QString> current = std::nullopt,
                                bool manual = false) {
    return buildModeMenuItems(modes(count), modifier, current, manual, LocalizationBundle());
}

TEST(ModeMenuModelTest, WithoutModes) {
    const auto items = build(0, "option");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, Kind::automatic);
    EXPECT_EQ(items[0].title, "回到自動配對");
    EXPECT_EQ(items[1].kind, Kind::separator);
    EXPECT_EQ(items[2].kind, Kind::empty);
    EXPECT_EQ(items[2].title, "沒有可用模式");
    EXPECT_FALSE(items[2].enabled);
    EXPECT_TRUE(items[2].shortcut.isEmpty());
}

TEST(ModeMenuModelTest, ThreeModesMarkTheCurrentOneAndFallBackToTheStackSymbol) {
    const auto items = build(3, "option", QStringLiteral("模式1"));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[2].title, "模式0");
    EXPECT_EQ(items[2].icon, "rectangle.stack");
    EXPECT_EQ(items[3].icon, "envelope");
    EXPECT_FALSE(items[2].checked);
    EXPECT_TRUE(items[3].checked);
    // The digit counts from one and modeIndex from zero, so the third mode has Alt+3 but index 2.
    EXPECT_EQ(items[4].shortcut, "Alt+3");
    EXPECT_EQ(items[4].modeIndex, 2);
    // Resolved automatically: the automatic item is marked and cannot be picked.
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[0].enabled);
    // Chosen by hand: unmarked and enabled.
    const auto manual = build(3, "option", QStringLiteral("模式1"), true);
    EXPECT_FALSE(manual[0].checked);
    EXPECT_TRUE(manual[0].enabled);
}

TEST(ModeMenuModelTest, TwelveModesOnlyTheFirstNineHaveDigits) {
    const auto items = build(12, "control");
    ASSERT_EQ(items.size(), 14u);
    for (int i = 0; i < 12; ++i) {
        const auto& item = items[2 + i];
        // At i = 8 the shortcut is Meta+9; from i = 9 on it is empty, yet the row stays enabled
        // and can still be picked.
        EXPECT_EQ(item.shortcut, i < 9 ? QStringLiteral("Meta+%1").arg(i + 1) : QString()) << i;
        EXPECT_TRUE(item.enabled);
    }
}

TEST(ModeMenuModelTest, ModifierSettings) {
    struct Case {
        const char* setting;
        const char* automatic;
        const char* first;
    };
    // "none" gives bare keys, while "off", an unknown word and an empty setting give no shortcut.
    const Case cases[] = {
        {"option", "Alt+A", "Alt+1"},   {"control", "Meta+A", "Meta+1"}, {"command", "Ctrl+A", "Ctrl+1"},
        {"shift", "Shift+A", "Shift+1"}, {"none", "A", "1"},              {"off", "", ""},
        {"hyper", "", ""},               {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto items = build(3, QString::fromUtf8(c.setting));
        EXPECT_EQ(items[0].shortcut, QString::fromUtf8(c.automatic)) << c.setting;
        EXPECT_EQ(items[2].shortcut, QString::fromUtf8(c.first)) << c.setting;
    }
}

TEST(ModeMenuModelTest, TwoModesWithTheCurrentNameAreBothMarked) {
    std::vector<CapsuleMode> list = {{"a", "寫作", {}}, {"b", "寫作", {}}, {"c", "程式", {}}};
    const auto items = buildModeMenuItems(list, "option", QStringLiteral("寫作"), true, LocalizationBundle());
    // The current mode is matched by its name, not its id, so "a" and "b" are both marked.
    EXPECT_TRUE(items[2].checked);
    EXPECT_TRUE(items[3].checked);
    EXPECT_FALSE(items[4].checked);
}

}  // namespace
