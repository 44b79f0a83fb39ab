#include "app/HoldControlAdapter.h"

namespace murvo {

void HoldControlAdapter::setActions(HotkeyHoldActions actions) {
    bridge_.setActions({std::move(actions.recordingID), std::move(actions.toggle), std::move(actions.stop),
                        std::move(actions.cancel), std::move(actions.prewarmMic), std::move(actions.releaseMic)});
}

void HoldControlAdapter::setPress(std::optional<HotkeyHoldPress> press) {
    if (!press) {
        bridge_.setPress(std::nullopt);
        return;
    }
    bridge_.setPress(HoldControllerBridge::Press{press->kind == HotkeyHoldPress::Kind::owns, press->recordingID});
}

std::optional<HotkeyHoldPress> HoldControlAdapter::press() const {
    const auto press = bridge_.press();
    if (!press) return std::nullopt;
    return HotkeyHoldPress{press->owns ? HotkeyHoldPress::Kind::owns : HotkeyHoldPress::Kind::stopsOnRelease,
                           press->recordingID};
}

void HoldControlAdapter::handle(HoldKeyPhase phase, MonoTime hostTime) {
    HotkeyHold hold;
    switch (phase) {
    case HoldKeyPhase::pressed: hold.phase = HotkeyHold::Phase::Pressed; break;
    case HoldKeyPhase::began: hold.phase = HotkeyHold::Phase::Began; break;
    case HoldKeyPhase::ended: hold.phase = HotkeyHold::Phase::Ended; break;
    case HoldKeyPhase::aborted: hold.phase = HotkeyHold::Phase::Aborted; break;
    }
    hold.hostTime = static_cast<quint64>(hostTime.sinceOrigin.count());
    bridge_.handle(hold);
}

}  // namespace murvo
