#pragma once

#include "app/OrchestratorPort.h"

namespace murvo {

class HoldControlAdapter;
class RecordingOrchestrator;
struct RecordingState;

// The dictation pipeline as the shell drives it: the status line reads its state, the
// hotkey's taps and hold phases reach its entries and its hold control.
class ProgramOrchestrator final : public OrchestratorPort {
public:
    ProgramOrchestrator(RecordingOrchestrator& orchestrator, HoldControlAdapter* holdControl);

    PipelineState state() const override;
    void setUp() override;
    bool hasHoldController() const override { return holdControl_ != nullptr; }
    void handleHold(const HotkeyHold& hold) override;
    void handleHotkeyToggle(quint64 hostTime) override;
    void handleSilentInputHotkey() override;
    void handleHotkeyUnavailable() override;
    void handleHotkeyRecovered() override;
    void startSilentInput() override;

    // The shell's view of a pipeline state.
    static PipelineState shellState(const RecordingState& state);

private:
    RecordingOrchestrator& orchestrator_;
    HoldControlAdapter* holdControl_;
};

}  // namespace murvo
