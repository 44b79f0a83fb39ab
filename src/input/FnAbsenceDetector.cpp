/*
 * Collects key presses and waiting time until they suggest that Fn never arrives, then picks the
 * matching hint.
 */
#include "input/FnAbsenceDetector.h"

#include "data/UiLocalization.h"

#include <algorithm>

namespace murvo {

void FnAbsenceDetector::observe(KeyCode code, bool commandHeld) {
    const auto& functionKeys = KeyShortcut::functionKeyCodes();
    if (std::find(functionKeys.begin(), functionKeys.end(), code) != functionKeys.end()) {
        sawFunctionOrMediaKey = true;
    } else if (toInt(code) < 127) {
        // Command shortcuts are left out of the typing count.
        if (!commandHeld) ++plainKeyCount;
    } else {
        sawFunctionOrMediaKey = true;
    }
}

bool FnAbsenceDetector::fnKeyMissing(const KeyShortcut& storedHotkey) const {
    const bool fnAlone = storedHotkey.keyCode == keycodes::fn && (storedHotkey.modifiers & modifiers::mask).empty();
    if (!fnAlone || fnSeen) return false;
    // One function or media key is enough; otherwise it takes two plain keys or 8 seconds. fnSeen
    // overrules all three.
    return sawFunctionOrMediaKey || plainKeyCount > 1 || elapsed >= 8;
}

QString FnAbsenceDetector::hint(bool fnMissing) {
    return fnMissing ? UiLocalization::shared().text("可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。")
                     : UiLocalization::shared().text("可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。");
}

}  // namespace murvo
