#pragma once

#include "app/OrchestratorPort.h"
#include "pipeline/HotkeyHoldControl.h"

#include <memory>

namespace murvo {

class HotkeyHoldController;

// The pipeline's press-and-hold control, done by the keyboard side's hold controller.
class HoldControlAdapter final : public HotkeyHoldControl {
public:
    HoldControlAdapter();
    ~HoldControlAdapter() override;

    // Replaces the actions; the tracked press is kept.
    void setActions(HotkeyHoldActions actions) override;
    void setPress(std::optional<HotkeyHoldPress> press) override;
    std::optional<HotkeyHoldPress> press() const override;
    void handle(HoldKeyPhase phase, MonoTime hostTime = {}) override;

    // A phase as the hotkey owner reports it.
    void handleHold(const HotkeyHold& hold);

private:
    std::unique_ptr<HotkeyHoldController> controller_;
};

}  // namespace murvo
