#pragma once

#include "input/HotkeyHoldPhase.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace murvo {

// Decides what a press of the dictation hotkey means for the recording: a tap toggles, a hold
// that started a recording stops it on release, a hold spoiled by another key throws its
// recording away, and the microphone is warmed up the moment the key goes down. It owns no
// timer; the monitor keeps the hold threshold. Main thread only.
class HotkeyHoldController {
public:
    // The identity of one dictation.
    using RecordingId = std::uintptr_t;

    // Supplied by the owner (the dictation pipeline); each may be empty, then it does nothing.
    struct Actions {
        std::function<std::optional<RecordingId>()> recordingID;
        std::function<void(MonoTime)> toggle;
        std::function<void()> stop;
        std::function<void()> cancel;
        std::function<void()> prewarmMic;
        std::function<void()> releaseMic;
    };

    // What the current press may do when it ends.
    struct Press {
        enum class Kind { owns, stopsOnRelease };
        Kind kind = Kind::stopsOnRelease;
        RecordingId recording = 0;
        static Press owns(RecordingId id) { return {Kind::owns, id}; }
        static Press stopsOnRelease() { return {Kind::stopsOnRelease, 0}; }
        friend bool operator==(const Press& a, const Press& b) {
            return a.kind == b.kind && (a.kind != Kind::owns || a.recording == b.recording);
        }
    };

    explicit HotkeyHoldController(Actions actions) : actions_(std::move(actions)) {}

    void handle(const HotkeyHoldPhase& phase);
    void tap(MonoTime pressTime);

    const std::optional<Press>& press() const { return press_; }
    // The owner records what a press it handled itself (a tap that toggled) may do.
    void setPress(std::optional<Press> press) { press_ = press; }

private:
    std::optional<RecordingId> recordingID() const;
    void call(const std::function<void()>& action) const;
    void takeOwnershipAfterToggle(bool wasRunning);

    Actions actions_;
    std::optional<Press> press_;
};

}  // namespace murvo
