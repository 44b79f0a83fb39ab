/*
 * Chooses the X key code to post for a model key by searching the keyboard map fetched from the
 * server on each call. Keys with a known meaning are looked up by keysym, the others by position.
 * When no group gives the keysym, postingKeyCode reports it as missing, and spareKeyCode finds an
 * unused code that can carry it.
 */
#include "platform/linux/X11KeyLayout.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <memory>

namespace murvo {

namespace {

// Model codes, not X ones: 55 is the model's Command, which is Control here.
std::optional<KeySym> keysymByMeaning(KeyCode code) {
    switch (toInt(code)) {
    case 9: return XK_v;
    case 36: return XK_Return;
    case 56: return XK_Shift_L;
    case 55: return XK_Control_L;
    default: return std::nullopt;
    }
}

// The key giving `keysym` in `group` at the lowest shift level, searching levels up to `maxLevel`.
std::optional<X11KeyCode> findInGroup(XkbDescPtr xkb, KeySym keysym, int group, int maxLevel) {
    // Levels form the outer loop, so an unshifted match on a high key code wins over a shifted one
    // on a low code.
    for (int level = 0; level <= maxLevel; ++level) {
        for (int key = xkb->min_key_code; key <= xkb->max_key_code; ++key) {
            const int groups = XkbKeyNumGroups(xkb, key);
            // Keys differ in how many groups and levels they have, so both are checked before the
            // entry is read.
            if (group >= groups) continue;
            if (level >= XkbKeyGroupWidth(xkb, key, group)) continue;
            if (XkbKeySymEntry(xkb, key, level, group) == keysym) return static_cast<X11KeyCode>(key);
        }
    }
    return std::nullopt;
}

using XkbMap = std::unique_ptr<XkbDescRec, void (*)(XkbDescPtr)>;

XkbMap currentMap(Display* display) {
    return XkbMap(XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd),
                  [](XkbDescPtr d) { XkbFreeKeyboard(d, 0, True); });
}

bool anyGroupGives(XkbDescPtr xkb, KeySym keysym) {
    for (int group = 0; group < XkbNumKbdGroups; ++group) {
        if (findInGroup(xkb, keysym, group, 3)) return true;
    }
    return false;
}

}  // namespace

std::optional<X11KeyCode> spareKeyCode(Display* display) {
    const XkbMap xkb = currentMap(display);
    // The server gave no map, so no code can be shown to be free.
    if (!xkb) return std::nullopt;
    // From the top: the highest codes are the ones no keyboard has.
    for (int key = xkb->max_key_code; key >= xkb->min_key_code; --key) {
        bool gives = false;
        for (int group = 0; group < XkbKeyNumGroups(xkb.get(), key) && !gives; ++group) {
            for (int level = 0; level < XkbKeyGroupWidth(xkb.get(), key, group) && !gives; ++level) {
                gives = XkbKeySymEntry(xkb.get(), key, level, group) != NoSymbol;
            }
        }
        if (!gives) return static_cast<X11KeyCode>(key);
    }
    return std::nullopt;
}

std::optional<X11KeyCode> postingKeyCode(Display* display, KeyCode code, std::optional<KeySym>* missing) {
    if (missing) missing->reset();
    const std::optional<KeySym> keysym = keysymByMeaning(code);
    if (!keysym) return toX11KeyCode(code);
    // Asked afresh each time: the user may switch layouts at any moment.
    const XkbMap xkb = currentMap(display);
    // The search below may still return the positional key, so a caller has to look at `missing`
    // as well as the result.
    if (xkb && missing && !anyGroupGives(xkb.get(), *keysym)) *missing = keysym;
    XkbStateRec state{};
    if (!xkb || XkbGetState(display, XkbUseCoreKbd, &state) != Success) return toX11KeyCode(code);
    const int current = state.group;
    // Unshifted matches come first, even from another group, as a shifted one would need a
    // modifier the result does not mention. If the current group 0 has no v but group 1 has it on
    // key 55, the loop returns 55. Shifted levels of the current group follow, then the positional
    // key.
    if (auto key = findInGroup(xkb.get(), *keysym, current, 0)) return key;
    for (int group = 0; group < XkbNumKbdGroups; ++group) {
        if (group == current) continue;
        if (auto key = findInGroup(xkb.get(), *keysym, group, 0)) return key;
    }
    if (auto key = findInGroup(xkb.get(), *keysym, current, 3)) return key;
    return toX11KeyCode(code);
}

}  // namespace murvo
