#pragma once

#include "pipeline/HotkeyMonitorHooks.h"

namespace murvo {

class GlobalHotkeyMonitor;

// The pipeline's key hooks on the desktop: they go to the given monitor, or else to the one
// whose tap runs (GlobalHotkeyMonitor::current()); without a monitor, setting a hook does
// nothing.
class GlobalHotkeyMonitorHooks final : public HotkeyMonitorHooks {
public:
    explicit GlobalHotkeyMonitorHooks(GlobalHotkeyMonitor* monitor = nullptr) : monitor_(monitor) {}

    bool isRunning() const override;
    bool capturedKeyHeld() const override;
    void setOnEscPressed(std::function<void()> handler) override;
    void setOnEnterPressed(std::function<bool(bool command)> handler) override;
    void setModeSwitch(ModifierFlags mask, bool enabled) override;
    void setOnModeIndexPressed(std::function<void(int digit)> handler) override;
    void setOnAutoModePressed(std::function<void()> handler) override;

private:
    GlobalHotkeyMonitor* monitor() const;

    GlobalHotkeyMonitor* monitor_ = nullptr;
};

}  // namespace murvo
