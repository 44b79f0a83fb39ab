#pragma once

#include "platform/Clock.h"

namespace murvo {

// A phase of one press of a Fn or modifier-key hotkey (and `ended` of a held combination).
struct HotkeyHoldPhase {
    enum class Kind { began, pressed, ended, aborted };
    Kind kind = Kind::pressed;
    // The moment the key went down; meaningful for `began` only.
    MonoTime pressTime;

    static HotkeyHoldPhase began(MonoTime pressTime) { return {Kind::began, pressTime}; }
    static HotkeyHoldPhase pressed() { return {Kind::pressed, {}}; }
    static HotkeyHoldPhase ended() { return {Kind::ended, {}}; }
    static HotkeyHoldPhase aborted() { return {Kind::aborted, {}}; }

    friend bool operator==(const HotkeyHoldPhase& a, const HotkeyHoldPhase& b) {
        return a.kind == b.kind && (a.kind != Kind::began || a.pressTime == b.pressTime);
    }
};

}  // namespace murvo
