#pragma once

#include "input/KeyShortcut.h"

#include <QString>

namespace murvo {

// Evidence, gathered while the onboarding waits for the hotkey, that the keyboard has no
// working Fn key: function or media keys and plain typing arrive, but Fn never does.
struct FnAbsenceDetector {
    bool fnSeen = false;
    bool sawFunctionOrMediaKey = false;
    int plainKeyCount = 0;
    double elapsed = 0;  // seconds of waiting

    // One key-down that is not a repeat.
    void observe(KeyCode code, bool commandHeld);
    // A modifier change of the Fn key with the Fn bit set.
    void noteFnDown() { fnSeen = true; }
    void tick(double seconds) { elapsed += seconds; }

    // Whether the Fn key looks missing, for a stored dictation hotkey.
    bool fnKeyMissing(const KeyShortcut& storedHotkey) const;
    // The onboarding's hint for the verdict.
    static QString hint(bool fnMissing);
};

}  // namespace murvo
