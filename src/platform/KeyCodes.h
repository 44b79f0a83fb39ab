#pragma once

#include <cstdint>

namespace murvo {

// The program's own key-code model: virtual key codes of an ANSI keyboard (the layout the
// stored shortcuts were made for) and 64-bit modifier flags. Desktop backends translate their
// native codes into these at their boundary; nothing above the platform layer sees a native code.
enum class KeyCode : std::uint16_t {};

constexpr KeyCode keyCode(std::uint16_t value) { return static_cast<KeyCode>(value); }
constexpr std::uint16_t toInt(KeyCode code) { return static_cast<std::uint16_t>(code); }

// Named codes the keyboard logic refers to.
namespace keycodes {
inline constexpr KeyCode a = keyCode(0);
inline constexpr KeyCode returnKey = keyCode(36);
inline constexpr KeyCode tab = keyCode(48);
inline constexpr KeyCode space = keyCode(49);
inline constexpr KeyCode escape = keyCode(53);
inline constexpr KeyCode rightCommand = keyCode(54);
inline constexpr KeyCode leftCommand = keyCode(55);
inline constexpr KeyCode leftShift = keyCode(56);
inline constexpr KeyCode capsLock = keyCode(57);
inline constexpr KeyCode leftOption = keyCode(58);
inline constexpr KeyCode leftControl = keyCode(59);
inline constexpr KeyCode rightShift = keyCode(60);
inline constexpr KeyCode rightOption = keyCode(61);
inline constexpr KeyCode rightControl = keyCode(62);
inline constexpr KeyCode fn = keyCode(63);
inline constexpr KeyCode keypadEnter = keyCode(76);
// Insert, at the place of the other platform's Help key.
inline constexpr KeyCode insert = keyCode(114);
// A key the backend could not place in the model; it still counts as "another key".
inline constexpr KeyCode unknown = keyCode(0xFFFF);
}  // namespace keycodes

// Modifier flags as the shortcuts store them. Only four bits carry meaning.
struct ModifierFlags {
    std::uint64_t bits = 0;

    constexpr ModifierFlags() = default;
    constexpr explicit ModifierFlags(std::uint64_t value) : bits(value) {}

    constexpr bool empty() const { return bits == 0; }
    constexpr bool contains(ModifierFlags other) const { return (bits & other.bits) == other.bits; }
    constexpr bool intersects(ModifierFlags other) const { return (bits & other.bits) != 0; }

    friend constexpr ModifierFlags operator|(ModifierFlags a, ModifierFlags b) { return ModifierFlags(a.bits | b.bits); }
    friend constexpr ModifierFlags operator&(ModifierFlags a, ModifierFlags b) { return ModifierFlags(a.bits & b.bits); }
    friend constexpr ModifierFlags operator-(ModifierFlags a, ModifierFlags b) { return ModifierFlags(a.bits & ~b.bits); }
    constexpr ModifierFlags& operator|=(ModifierFlags b) { bits |= b.bits; return *this; }
    friend constexpr bool operator==(ModifierFlags, ModifierFlags) = default;
};

namespace modifiers {
inline constexpr ModifierFlags none{};
inline constexpr ModifierFlags shift{0x20000};
inline constexpr ModifierFlags control{0x40000};
inline constexpr ModifierFlags option{0x80000};
inline constexpr ModifierFlags command{0x100000};
// The four that count.
inline constexpr ModifierFlags mask{0x1E0000};
inline constexpr ModifierFlags secondaryFn{0x800000};
}  // namespace modifiers

// The flag a side-specific modifier key sets (none for Caps Lock, Fn and ordinary keys).
constexpr ModifierFlags modifierFlagOfKey(KeyCode code) {
    switch (toInt(code)) {
    case 54: case 55: return modifiers::command;
    case 56: case 60: return modifiers::shift;
    case 58: case 61: return modifiers::option;
    case 59: case 62: return modifiers::control;
    default: return modifiers::none;
    }
}

}  // namespace murvo
