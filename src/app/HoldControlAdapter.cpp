/*
 * Translates between the pipeline's hold types and a HotkeyHoldController, which holds the actions
 * and the tracked press. Phases enter through handle or handleHold and go on to the controller,
 * while presses are converted in both directions. New actions mean a new controller, to which the
 * press is carried over.
 */
#include "app/HoldControlAdapter.h"

#include "input/HotkeyHoldController.h"

namespace murvo {

// Starts with empty actions so that controller_ is never null; the other methods use it unchecked.
HoldControlAdapter::HoldControlAdapter()
    : controller_(std::make_unique<HotkeyHoldController>(HotkeyHoldController::Actions{})) {}

// Defined here because unique_ptr needs the complete controller type to delete it, and the header
// only declares that type.
HoldControlAdapter::~HoldControlAdapter() = default;

void HoldControlAdapter::setActions(HotkeyHoldActions actions) {
    // A copy, not a reference: the controller that owns the press is destroyed when its
    // replacement is assigned below.
    const auto kept = controller_->press();
    HotkeyHoldController::Actions converted;
    // An empty getter stays empty. Wrapped, it would look set to the controller and throw
    // std::bad_function_call when called.
    if (actions.recordingID) {
        converted.recordingID = [get = std::move(actions.recordingID)]() -> std::optional<HotkeyHoldController::RecordingId> {
            const auto id = get();
            if (!id) return std::nullopt;
            return static_cast<HotkeyHoldController::RecordingId>(*id);
        };
    }
    converted.toggle = std::move(actions.toggle);
    converted.stop = std::move(actions.stop);
    converted.cancel = std::move(actions.cancel);
    converted.prewarmMic = std::move(actions.prewarmMic);
    converted.releaseMic = std::move(actions.releaseMic);
    controller_ = std::make_unique<HotkeyHoldController>(std::move(converted));
    controller_->setPress(kept);
}

void HoldControlAdapter::setPress(std::optional<HotkeyHoldPress> press) {
    if (!press) {
        controller_->setPress(std::nullopt);
    } else if (press->kind == HotkeyHoldPress::Kind::owns) {
        controller_->setPress(
            HotkeyHoldController::Press::owns(static_cast<HotkeyHoldController::RecordingId>(press->recordingID)));
    } else {
        controller_->setPress(HotkeyHoldController::Press::stopsOnRelease());
    }
}

std::optional<HotkeyHoldPress> HoldControlAdapter::press() const {
    const auto& press = controller_->press();
    if (!press) return std::nullopt;
    if (press->kind == HotkeyHoldController::Press::Kind::owns) {
        return HotkeyHoldPress{HotkeyHoldPress::Kind::owns, static_cast<quint64>(press->recording)};
    }
    // The 0 only fills the field, since this kind of press names no recording.
    return HotkeyHoldPress{HotkeyHoldPress::Kind::stopsOnRelease, 0};
}

void HoldControlAdapter::handle(HoldKeyPhase phase, MonoTime hostTime) {
    switch (phase) {
    case HoldKeyPhase::pressed: controller_->handle(HotkeyHoldPhase::pressed()); return;
    case HoldKeyPhase::began: controller_->handle(HotkeyHoldPhase::began(hostTime)); return;
    case HoldKeyPhase::ended: controller_->handle(HotkeyHoldPhase::ended()); return;
    case HoldKeyPhase::aborted: controller_->handle(HotkeyHoldPhase::aborted()); return;
    }
}

void HoldControlAdapter::handleHold(const HotkeyHold& hold) {
    switch (hold.phase) {
    case HotkeyHold::Phase::Pressed: handle(HoldKeyPhase::pressed); return;
    // Only this phase carries a time. The count is read as nanoseconds, so 1,500,000,000 becomes
    // 1.5 s after the clock's origin.
    case HotkeyHold::Phase::Began: handle(HoldKeyPhase::began, MonoTime{std::chrono::nanoseconds(hold.hostTime)}); return;
    case HotkeyHold::Phase::Ended: handle(HoldKeyPhase::ended); return;
    case HotkeyHold::Phase::Aborted: handle(HoldKeyPhase::aborted); return;
    }
}

}  // namespace murvo
