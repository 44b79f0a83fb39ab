#pragma once

#include "app/HoldControllerBridge.h"
#include "pipeline/HotkeyHoldControl.h"

namespace murvo {

// The pipeline's press-and-hold control, done by the keyboard side's hold controller.
class HoldControlAdapter final : public HotkeyHoldControl {
public:
    void setActions(HotkeyHoldActions actions) override;
    void setPress(std::optional<HotkeyHoldPress> press) override;
    std::optional<HotkeyHoldPress> press() const override;
    void handle(HoldKeyPhase phase, MonoTime hostTime = {}) override;

    // A phase as the hotkey owner reports it.
    void handleHold(const HotkeyHold& hold) { bridge_.handle(hold); }

private:
    HoldControllerBridge bridge_;
};

}  // namespace murvo
