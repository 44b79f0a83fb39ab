/*
 * Turns hold phases and taps into calls on the supplied actions, asking recordingID() afresh
 * instead of remembering whether a dictation runs. press_ carries what a press may do until
 * `ended` or `aborted` acts on it and clears it. A tap leaves press_ set, and the next `pressed`
 * clears it.
 */
#include "input/HotkeyHoldController.h"

namespace murvo {

std::optional<HotkeyHoldController::RecordingId> HotkeyHoldController::recordingID() const {
    return actions_.recordingID ? actions_.recordingID() : std::nullopt;
}

void HotkeyHoldController::call(const std::function<void()>& action) const {
    if (action) action();
}

void HotkeyHoldController::takeOwnershipAfterToggle(bool wasRunning) {
    if (auto id = recordingID()) {
        press_ = Press::owns(*id);
    } else {
        press_.reset();
        // The pre-warm of this press found no recording to feed.
        if (!wasRunning) call(actions_.releaseMic);
    }
}

void HotkeyHoldController::handle(const HotkeyHoldPhase& phase) {
    using Kind = HotkeyHoldPhase::Kind;
    switch (phase.kind) {
    case Kind::pressed:
        press_.reset();
        if (!recordingID()) call(actions_.prewarmMic);
        break;
    case Kind::began:
        if (recordingID()) {
            press_ = Press::stopsOnRelease();
            break;
        }
        if (actions_.toggle) actions_.toggle(phase.pressTime);
        takeOwnershipAfterToggle(false);
        break;
    case Kind::ended: {
        const auto running = recordingID();
        // A dictation that changed during the hold is left alone: if the press owns 7 and 8 is
        // running at release, the ids differ and stop is not called.
        if (running && press_ &&
            (press_->kind == Press::Kind::stopsOnRelease || *press_ == Press::owns(*running))) {
            call(actions_.stop);
        }
        press_.reset();
        break;
    }
    case Kind::aborted: {
        const auto running = recordingID();
        // An aborted press that was going to stop an older recording leaves it running.
        if (running && press_ && *press_ == Press::owns(*running)) {
            call(actions_.cancel);
        } else if (!running) {
            call(actions_.releaseMic);
        }
        press_.reset();
        break;
    }
    }
}

void HotkeyHoldController::tap(MonoTime pressTime) {
    const bool wasRunning = recordingID().has_value();
    if (actions_.toggle) actions_.toggle(pressTime);
    takeOwnershipAfterToggle(wasRunning);
}

}  // namespace murvo
