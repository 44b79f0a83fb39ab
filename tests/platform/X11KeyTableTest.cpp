#include "platform/linux/X11KeyTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace murvo;

namespace {

TEST(X11KeyTable, TranslatesBothWaysWithoutCollisions) {
    std::set<std::uint16_t> seen;
    for (unsigned int x = 8; x < 256; ++x) {
        const auto model = toKeyCode(static_cast<X11KeyCode>(x));
        if (!model) continue;
        EXPECT_TRUE(seen.insert(toInt(*model)).second) << "two X keys map to " << toInt(*model);
        const auto back = toX11KeyCode(*model);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(static_cast<unsigned int>(*back), x);
    }
    EXPECT_GT(seen.size(), 100u);
}

TEST(X11KeyTable, KeysTheHotkeyLogicReliesOn) {
    struct Row {
        unsigned int x;
        std::uint16_t model;
    } rows[] = {
        {9, 53},    // Escape
        {36, 36},   // Return
        {104, 76},  // keypad Enter
        {105, 54},  // Right Ctrl is the default hotkey (Right Command's place)
        {37, 55},   // Left Ctrl
        {64, 58},   // Left Alt
        {133, 59},  // Left Super
        {50, 56},   // Left Shift
        {38, 0},    // A
        {10, 18},   // 1
        {18, 25},   // 9
        {19, 29},   // 0
        {55, 9},    // V
    };
    for (const Row& row : rows) {
        EXPECT_EQ(toKeyCode(static_cast<X11KeyCode>(row.x)), keyCode(row.model)) << row.x;
    }
    EXPECT_FALSE(toX11KeyCode(keycodes::fn).has_value());  // X11 never reports Fn
}

TEST(X11KeyTable, ModifierFlagsFollowThePositionalMapping) {
    // ShiftMask 1, ControlMask 4, Mod1Mask 8, Mod4Mask 64.
    EXPECT_EQ(static_cast<unsigned int>(toX11ModifierState(modifiers::command)), 4u);
    EXPECT_EQ(static_cast<unsigned int>(toX11ModifierState(modifiers::option)), 8u);
    EXPECT_EQ(static_cast<unsigned int>(toX11ModifierState(modifiers::control)), 64u);
    EXPECT_EQ(static_cast<unsigned int>(toX11ModifierState(modifiers::shift)), 1u);
    const ModifierFlags all = modifiers::mask;
    EXPECT_EQ(toModifierFlags(toX11ModifierState(all)), all);
    // Lock keys carry no meaning for shortcuts.
    EXPECT_EQ(toModifierFlags(static_cast<X11ModifierState>(2u | 16u)), modifiers::none);
}

}  // namespace

namespace {

// Media and system keys are classified by their keysym; function and ordinary keys are not
// media keys wherever they sit.
TEST(X11KeyTable, MediaKeysByKeysym) {
    struct Row {
        unsigned long keysym;
        std::optional<std::uint16_t> model;
    } rows[] = {
        {0x1008FF13, 233},         // XF86AudioRaiseVolume
        {0x1008FF11, 234},         // XF86AudioLowerVolume
        {0x1008FF12, 226},         // XF86AudioMute
        {0x1008FF14, 205},         // XF86AudioPlay
        {0x1008FF31, 177},         // XF86AudioPause
        {0x1008FF15, 183},         // XF86AudioStop
        {0x1008FF17, 181},         // XF86AudioNext
        {0x1008FF16, 182},         // XF86AudioPrev
        {0x1008FF02, 144},         // XF86MonBrightnessUp
        {0x1008FF03, 145},         // XF86MonBrightnessDown
        {0x1008FF1B, 130},         // XF86Search
        {0xFFC9, std::nullopt},    // F12
        {0xFFBE, std::nullopt},    // F1
        {0x0076, std::nullopt},    // v
        {0xFFE4, std::nullopt},    // Control_R
    };
    for (const Row& row : rows) {
        const auto code = mediaKeyCode(row.keysym);
        EXPECT_EQ(code ? std::optional<std::uint16_t>(toInt(*code)) : std::nullopt, row.model) << std::hex << row.keysym;
    }
}

}  // namespace
