#pragma once

#include "pipeline/HotkeyMonitorHooks.h"

namespace murvo {

class GlobalHotkeyMonitor;

// The pipeline's key hooks (Esc, Return) on the program's hotkey monitor.
class MonitorHooksAdapter final : public HotkeyMonitorHooks {
public:
    explicit MonitorHooksAdapter(GlobalHotkeyMonitor& monitor) : monitor_(monitor) {}

    bool isRunning() const override;
    void setOnEscPressed(std::function<void()> handler) override;
    void setOnEnterPressed(std::function<bool(bool command)> handler) override;

private:
    GlobalHotkeyMonitor& monitor_;
};

}  // namespace murvo
