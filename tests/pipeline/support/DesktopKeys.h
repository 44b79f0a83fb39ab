#pragma once

// The desktop's keyboard tap with a started hotkey monitor, for the tests that press real keys.
// Kept apart from the pipeline's headers: the keyboard's hold-phase type and the pipeline's
// have the same name and cannot be seen together.

#include <memory>

namespace murvo {
class GlobalHotkeyMonitor;
class KeyboardTap;
}  // namespace murvo

namespace murvo::test {

class DesktopKeys {
public:
    DesktopKeys();
    ~DesktopKeys();
    // Starts the monitor on the desktop's tap; it is then GlobalHotkeyMonitor::current().
    bool start();
    KeyboardTap& tap() { return *tap_; }

private:
    std::unique_ptr<KeyboardTap> tap_;
    std::unique_ptr<GlobalHotkeyMonitor> monitor_;
};

}  // namespace murvo::test
