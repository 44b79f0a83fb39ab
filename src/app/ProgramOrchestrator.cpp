/*
 * Stands between the shell and the recording pipeline. Calls from the shell go straight to the
 * orchestrator, apart from hold phases, which go to the hold control; in the other direction the
 * pipeline's state is reduced to the form the shell knows. It owns neither object, so both must
 * outlive its use.
 */
#include "app/ProgramOrchestrator.h"

#include "app/HoldControlAdapter.h"
#include "pipeline/RecordingOrchestrator.h"
#include "platform/Log.h"

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "Orchestrator")
}  // namespace

ProgramOrchestrator::ProgramOrchestrator(RecordingOrchestrator& orchestrator, HoldControlAdapter* holdControl)
    : orchestrator_(orchestrator), holdControl_(holdControl) {
    // One line per change: the log shows what the hotkey made of the pipeline.
    QObject::connect(&orchestrator_, &RecordingOrchestrator::stateChanged, &orchestrator_, [this] {
        qCInfo(lc()).noquote() << "Dictation state:" << orchestrator_.state().caseName();
    });
}

PipelineState ProgramOrchestrator::shellState(const RecordingState& state) {
    using Kind = RecordingState::Kind;
    // Only two kinds carry text across: an error keeps its message and a prompt its title.
    switch (state.kind) {
    case Kind::idle: return PipelineState::idle();
    case Kind::recording: return {PipelineState::Kind::Recording, {}, {}};
    case Kind::typing: return {PipelineState::Kind::Typing, {}, {}};
    case Kind::processing: return {PipelineState::Kind::Processing, {}, {}};
    case Kind::error: return PipelineState::error(state.message);
    case Kind::prompt: return PipelineState::prompt(state.title);
    }
    // Reached only by a value outside the listed kinds, which is then shown as idle.
    return PipelineState::idle();
}

PipelineState ProgramOrchestrator::state() const { return shellState(orchestrator_.state()); }

void ProgramOrchestrator::setUp() { orchestrator_.setUp(); }

void ProgramOrchestrator::handleHold(const HotkeyHold& hold) {
    // Without a hold control the phase is dropped; hasHoldController tells the shell so
    // beforehand.
    if (holdControl_) holdControl_->handleHold(hold);
}

void ProgramOrchestrator::handleHotkeyToggle(quint64 hostTime) {
    // The time is taken as nanoseconds, so 1500000000 means 1.5 s on the monotonic clock. A caller
    // using another unit would shift the press.
    orchestrator_.hotkeyDown(MonoTime{std::chrono::nanoseconds(hostTime)});
}

void ProgramOrchestrator::handleSilentInputHotkey() { orchestrator_.silentInputHotkey(); }

void ProgramOrchestrator::handleHotkeyUnavailable() { orchestrator_.hotkeyUnavailable(); }

void ProgramOrchestrator::handleHotkeyRecovered() { orchestrator_.hotkeyRecovered(); }

void ProgramOrchestrator::startSilentInput() { orchestrator_.startSilentInput(); }

}  // namespace murvo
