/*
 * Keeps one HotkeyHoldController and converts each press, phase and callback on its way in or out,
 * so the tracked press lives in the controller alone. Until setActions is called, that controller
 * has empty actions; each later call builds a new one.
 */
#include "app/HoldControllerBridge.h"

#include "input/HotkeyHoldController.h"

namespace murvo {

HoldControllerBridge::HoldControllerBridge() : controller_(std::make_unique<HotkeyHoldController>(HotkeyHoldController::Actions{})) {}

HoldControllerBridge::~HoldControllerBridge() = default;

void HoldControllerBridge::setActions(Actions actions) {
    // Copied before the old controller goes and set on the new one at the end, so a key held down
    // during the swap is still tracked when it is released.
    const auto kept = controller_->press();
    HotkeyHoldController::Actions converted;
    if (actions.recordingID) {
        // The getter is asked again on each call, so the controller gets the id of that moment. No
        // recording stays an empty optional and does not turn into id 0.
        converted.recordingID = [get = actions.recordingID]() -> std::optional<HotkeyHoldController::RecordingId> {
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

void HoldControllerBridge::setPress(std::optional<Press> press) {
    if (!press) {
        controller_->setPress(std::nullopt);
    } else if (press->owns) {
        // The id is read only for an owning press. A press of {false, 7} is passed on without the
        // 7, and press() reports that kind as {false, 0}, which counts when two presses are
        // compared.
        controller_->setPress(HotkeyHoldController::Press::owns(static_cast<HotkeyHoldController::RecordingId>(press->recordingID)));
    } else {
        controller_->setPress(HotkeyHoldController::Press::stopsOnRelease());
    }
}

std::optional<HoldControllerBridge::Press> HoldControllerBridge::press() const {
    const auto& press = controller_->press();
    if (!press) return std::nullopt;
    if (press->kind == HotkeyHoldController::Press::Kind::owns) return Press{true, static_cast<quint64>(press->recording)};
    return Press{false, 0};
}

void HoldControllerBridge::handle(const HotkeyHold& hold) {
    switch (hold.phase) {
    case HotkeyHold::Phase::Pressed: controller_->handle(HotkeyHoldPhase::pressed()); return;
    case HotkeyHold::Phase::Began:
        controller_->handle(HotkeyHoldPhase::began(MonoTime{std::chrono::nanoseconds(hold.hostTime)}));
        return;
    case HotkeyHold::Phase::Ended: controller_->handle(HotkeyHoldPhase::ended()); return;
    case HotkeyHold::Phase::Aborted: controller_->handle(HotkeyHoldPhase::aborted()); return;
    }
}

}  // namespace murvo
