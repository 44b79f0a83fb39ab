#pragma once

#include "platform/linux/X11KeyTable.h"

#include <X11/Xlib.h>

namespace murvo {

// The X key to post for a model key. V, Return, Left Shift and Left Ctrl are found by the
// keysym they give under the current layout and group, so a paste chord says Ctrl+V on Dvorak
// too; a group without a v falls back to the first group that has one (applications match
// shortcuts against it). Every other key is positional (toX11KeyCode).
// `missing`, when given, is set to the keysym the chord needs (V for a paste) when no group of
// the layout gives it at all, as with one non-Latin layout alone: a key has to be lent it.
std::optional<X11KeyCode> postingKeyCode(Display* display, KeyCode code, std::optional<KeySym>* missing = nullptr);

// A key code that gives nothing in the current layout, to be lent a keysym for a while.
std::optional<X11KeyCode> spareKeyCode(Display* display);

}  // namespace murvo
