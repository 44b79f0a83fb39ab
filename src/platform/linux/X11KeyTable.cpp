#include "platform/linux/X11KeyTable.h"

#include <X11/XF86keysym.h>

#include <array>
#include <utility>

namespace murvo {

namespace {

// X core modifier bits (X.h), spelled out so this table needs no X header.
constexpr unsigned int kShiftMask = 1u << 0;
constexpr unsigned int kControlMask = 1u << 2;
constexpr unsigned int kMod1Mask = 1u << 3;
constexpr unsigned int kMod4Mask = 1u << 6;

// {X key code, model key code}; evdev numbering as every current X server uses it.
constexpr std::pair<std::uint8_t, std::uint16_t> kTable[] = {
    {9, 53},    // Escape
    {10, 18}, {11, 19}, {12, 20}, {13, 21}, {14, 23}, {15, 22}, {16, 26}, {17, 28}, {18, 25}, {19, 29},  // 1..0
    {20, 27},   // minus
    {21, 24},   // equal
    {22, 51},   // BackSpace -> Delete
    {23, 48},   // Tab
    {24, 12}, {25, 13}, {26, 14}, {27, 15}, {28, 17}, {29, 16}, {30, 32}, {31, 34}, {32, 31}, {33, 35},  // Q..P
    {34, 33}, {35, 30},  // [ ]
    {36, 36},   // Return
    {37, 55},   // Control_L -> Left Command
    {38, 0}, {39, 1}, {40, 2}, {41, 3}, {42, 5}, {43, 4}, {44, 38}, {45, 40}, {46, 37},  // A..L
    {47, 41}, {48, 39}, {49, 50},  // ; ' `
    {50, 56},   // Shift_L
    {51, 42},   // backslash
    {52, 6}, {53, 7}, {54, 8}, {55, 9}, {56, 11}, {57, 45}, {58, 46},  // Z..M
    {59, 43}, {60, 47}, {61, 44},  // , . /
    {62, 60},   // Shift_R
    {63, 67},   // KP_Multiply
    {64, 58},   // Alt_L -> Left Option
    {65, 49},   // space
    {66, 57},   // Caps_Lock
    {67, 122}, {68, 120}, {69, 99}, {70, 118}, {71, 96}, {72, 97}, {73, 98}, {74, 100}, {75, 101}, {76, 109},  // F1..F10
    {77, 71},   // Num_Lock -> Clear
    {79, 89}, {80, 91}, {81, 92}, {82, 78}, {83, 86}, {84, 87}, {85, 88}, {86, 69},  // keypad
    {87, 83}, {88, 84}, {89, 85}, {90, 82}, {91, 65},
    {94, 10},   // the ISO key beside left Shift
    {95, 103}, {96, 111},  // F11 F12
    {104, 76},  // KP_Enter
    {105, 54},  // Control_R -> Right Command
    {106, 75},  // KP_Divide
    {108, 61},  // Alt_R -> Right Option
    {110, 115}, {111, 126}, {112, 116}, {113, 123}, {114, 124}, {115, 119}, {116, 125}, {117, 121},  // Home Up PgUp Left Right End Down PgDn
    {118, 114}, // Insert -> Help
    {119, 117}, // Delete -> Forward Delete
    {121, 74}, {122, 73}, {123, 72},  // mute, volume down, volume up
    {125, 81},  // KP_Equal
    {133, 59},  // Super_L -> Left Control
    {134, 62},  // Super_R -> Right Control
    {135, 110}, // Menu
    {191, 105}, {192, 107}, {193, 113}, {194, 106}, {195, 64}, {196, 79}, {197, 80}, {198, 90},  // F13..F20
};

}  // namespace

std::optional<KeyCode> toKeyCode(X11KeyCode code) {
    for (const auto& [x, model] : kTable) {
        if (x == static_cast<std::uint8_t>(code)) return keyCode(model);
    }
    return std::nullopt;
}

std::optional<X11KeyCode> toX11KeyCode(KeyCode code) {
    for (const auto& [x, model] : kTable) {
        if (model == toInt(code)) return static_cast<X11KeyCode>(x);
    }
    return std::nullopt;
}

std::optional<KeyCode> mediaKeyCode(unsigned long keysym) {
    // {keysym, the model's media code (the names in KeyShortcut::mediaKeyNames)}
    static constexpr std::pair<unsigned long, std::uint16_t> kMedia[] = {
        {XF86XK_Search, 130},          {XF86XK_LaunchA, 131},          {XF86XK_MonBrightnessUp, 144},
        {XF86XK_MonBrightnessDown, 145}, {XF86XK_LaunchB, 160},       {XF86XK_AudioPlay, 205},
        {XF86XK_AudioPause, 177},      {XF86XK_AudioForward, 179},     {XF86XK_AudioRewind, 180},
        {XF86XK_AudioNext, 181},       {XF86XK_AudioPrev, 182},        {XF86XK_AudioStop, 183},
        {XF86XK_AudioMute, 226},       {XF86XK_AudioRaiseVolume, 233}, {XF86XK_AudioLowerVolume, 234},
    };
    for (const auto& [sym, model] : kMedia) {
        if (sym == keysym) return keyCode(model);
    }
    return std::nullopt;
}

X11ModifierState toX11ModifierState(ModifierFlags flags) {
    unsigned int state = 0;
    if (flags.intersects(modifiers::shift)) state |= kShiftMask;
    if (flags.intersects(modifiers::command)) state |= kControlMask;
    if (flags.intersects(modifiers::option)) state |= kMod1Mask;
    if (flags.intersects(modifiers::control)) state |= kMod4Mask;
    return static_cast<X11ModifierState>(state);
}

ModifierFlags toModifierFlags(X11ModifierState state) {
    const auto s = static_cast<unsigned int>(state);
    ModifierFlags flags;
    if (s & kShiftMask) flags |= modifiers::shift;
    if (s & kControlMask) flags |= modifiers::command;
    if (s & kMod1Mask) flags |= modifiers::option;
    if (s & kMod4Mask) flags |= modifiers::control;
    return flags;
}

}  // namespace murvo
