#pragma once

#include "platform/KeyCodes.h"

#include <cstdint>
#include <optional>

namespace murvo {

// An X server key code (evdev numbering, 8..255); never mixed up with the program's KeyCode.
enum class X11KeyCode : std::uint8_t {};
// An X core modifier state mask (ShiftMask, ControlMask, Mod1Mask, ...).
enum class X11ModifierState : unsigned int {};

// Positional translation between the two key-code spaces: the key at the same place on an
// ANSI keyboard. Ctrl is the model's Command, Alt its Option, Super its Control.
std::optional<KeyCode> toKeyCode(X11KeyCode code);
std::optional<X11KeyCode> toX11KeyCode(KeyCode code);

// The model's code of a media or system key (volume, playback, brightness, …), known by the
// X keysym its key produces (XF86Audio*, XF86MonBrightness*, …); nothing for any other keysym.
// These keys sit anywhere on a keyboard, so their place says nothing.
std::optional<KeyCode> mediaKeyCode(unsigned long keysym);

// The model's modifier flags as the X state a grab must match, and back.
X11ModifierState toX11ModifierState(ModifierFlags flags);
ModifierFlags toModifierFlags(X11ModifierState state);

}  // namespace murvo
