#pragma once

#include "platform/Clock.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace murvo {

enum class HoldKeyPhase { pressed, began, ended, aborted };

// What the orchestrator lets the press-and-hold logic do.
struct HotkeyHoldActions {
    std::function<std::optional<quint64>()> recordingID;  // the running recording, if any
    std::function<void(MonoTime)> toggle;
    std::function<void()> stop;
    std::function<void()> cancel;
    std::function<void()> prewarmMic;
    std::function<void()> releaseMic;
};

// The press that the hold logic is tracking: it started a recording (owns), or it began
// while one was running and stops it when released.
struct HotkeyHoldPress {
    enum class Kind { owns, stopsOnRelease };
    Kind kind = Kind::owns;
    quint64 recordingID = 0;

    friend bool operator==(const HotkeyHoldPress&, const HotkeyHoldPress&) = default;
};

// The press-and-hold bookkeeping of the dictation hotkey (toggle, stop on release, cancel,
// microphone warm-up).
class HotkeyHoldControl {
public:
    virtual ~HotkeyHoldControl() = default;
    virtual void setActions(HotkeyHoldActions actions) = 0;
    virtual void setPress(std::optional<HotkeyHoldPress> press) = 0;
    virtual std::optional<HotkeyHoldPress> press() const = 0;
    virtual void handle(HoldKeyPhase phase, MonoTime hostTime = {}) = 0;
};

}  // namespace murvo
