#pragma once

#include "platform/KeyCodes.h"

#include <functional>

namespace murvo {

// The key hooks of the running hotkey monitor. Setting an empty function removes a hook.
class HotkeyMonitorHooks {
public:
    virtual ~HotkeyMonitorHooks() = default;

    // A monitor's key capture is running; without one the hooks are not set.
    virtual bool isRunning() const = 0;
    // Whether a key the monitor captures is held now: while it is, the desktop gives the
    // keyboard to the capture and the application in front may show no focused element.
    virtual bool capturedKeyHeld() const { return false; }
    // Esc (without other modifiers than the dictation hotkey's) is swallowed and reported.
    virtual void setOnEscPressed(std::function<void()> handler) = 0;
    // Return or keypad Enter, with whether Command is held; the answer says whether the key
    // is consumed.
    virtual void setOnEnterPressed(std::function<bool(bool command)> handler) = 0;
    // The mode keys: a digit 1-9 or A with exactly `mask` held (none: the bare keys) are
    // swallowed while enabled and a handler is set. A monitor without mode keys ignores these.
    virtual void setModeSwitch(ModifierFlags /*mask*/, bool /*enabled*/) {}
    virtual void setOnModeIndexPressed(std::function<void(int digit)> /*handler*/) {}
    virtual void setOnAutoModePressed(std::function<void()> /*handler*/) {}
};

}  // namespace murvo
