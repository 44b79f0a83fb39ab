#pragma once

#include "pipeline/HotkeyMonitorHooks.h"

namespace murvo {

// The pipeline's key hooks on the desktop: they go to the hotkey monitor whose tap runs
// (GlobalHotkeyMonitor::current()); without a monitor, setting a hook does nothing.
class GlobalHotkeyMonitorHooks final : public HotkeyMonitorHooks {
public:
    bool isRunning() const override;
    void setOnEscPressed(std::function<void()> handler) override;
    void setOnEnterPressed(std::function<bool(bool command)> handler) override;
    void setModeSwitch(ModifierFlags mask, bool enabled) override;
    void setOnModeIndexPressed(std::function<void(int digit)> handler) override;
    void setOnAutoModePressed(std::function<void()> handler) override;
};

}  // namespace murvo
