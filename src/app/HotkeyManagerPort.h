#pragma once

#include "app/HotkeyPort.h"

namespace murvo {

class HotkeyManager;

// The shell's hotkey owner over the keyboard side's hotkey manager: its taps, hold phases and
// health reports reach the callbacks the shell sets.
class HotkeyManagerPort final : public HotkeyPort {
public:
    explicit HotkeyManagerPort(HotkeyManager& manager);

    void setCallbacks(HotkeyCallbacks callbacks) override;
    void start() override;
    bool hotkeyUnavailable() const override;
    bool watchesSilentInputShortcut() const override;

private:
    HotkeyManager& manager_;
};

}  // namespace murvo
