#pragma once

#include "platform/KeyCodes.h"

#include <memory>
#include <vector>

namespace murvo {

// A key with exactly these modifiers (only the four that count).
struct ShortcutKey {
    KeyCode keyCode = keycodes::unknown;
    ModifierFlags modifiers;
    friend bool operator==(const ShortcutKey&, const ShortcutKey&) = default;
};

// Reads which keyboard shortcuts the desktop or another program already uses. Blocking: call
// it off the main thread. Any thread; each call is independent.
class SystemShortcutProbe {
public:
    virtual ~SystemShortcutProbe() = default;
    // The taken shortcuts, leaving out `ownShortcuts` (keys this program holds itself, which
    // the desktop cannot tell from another program's). Empty when the desktop cannot be asked.
    virtual std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>& ownShortcuts) = 0;
};

// The desktop's probe (X11: a key another client has grabbed counts as taken).
std::unique_ptr<SystemShortcutProbe> createDesktopSystemShortcutProbe();

}  // namespace murvo
