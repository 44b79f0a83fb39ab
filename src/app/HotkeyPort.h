#pragma once

#include "app/OrchestratorPort.h"

#include <functional>

namespace murvo {

// The five things the global hotkey monitor reports, delivered on the main thread.
struct HotkeyCallbacks {
    std::function<void(quint64 hostTime)> onToggleRecording;
    std::function<void(const HotkeyHold&)> onHold;
    std::function<void()> onToggleSilentInput;
    // Called after hotkeyUnavailable() became true / false.
    std::function<void()> onHotkeyUnavailable;
    std::function<void()> onHotkeyRecovered;
};

// The owner of the global hotkey monitor.
class HotkeyPort {
public:
    virtual ~HotkeyPort() = default;
    virtual void setCallbacks(HotkeyCallbacks callbacks) = 0;
    // Loads the shortcuts and starts watching the keyboard.
    virtual void start() = 0;
    virtual bool hotkeyUnavailable() const = 0;
    // Whether the silent-input shortcut is among the keys watched: a shortcut that is not
    // does nothing, and the tray must not name it.
    virtual bool watchesSilentInputShortcut() const = 0;
};

// Until the hotkey monitor exists: nothing is watched, and nothing is reported missing.
class NoHotkeys final : public HotkeyPort {
public:
    void setCallbacks(HotkeyCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void start() override;
    bool hotkeyUnavailable() const override { return false; }
    bool watchesSilentInputShortcut() const override { return false; }

private:
    HotkeyCallbacks callbacks_;
};

}  // namespace murvo
