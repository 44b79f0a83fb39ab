/*
 * Turns a pipeline state into the status text for the shell, and has the idle orchestrator answer
 * hotkey and silent-input requests with a log line.
 */
#include "app/OrchestratorPort.h"

#include "data/UiLocalization.h"
#include "platform/Log.h"

namespace murvo {

QString PipelineState::statusText() const {
    switch (kind) {
    case Kind::Idle: return uiText("就緒");
    case Kind::Recording: return uiText("錄音中⋯");
    case Kind::Typing: return uiText("輸入中⋯");
    case Kind::Processing: return uiText("處理中⋯");
    // The prefix is localized but the message is appended as it came, so whoever builds the error
    // state supplies readable text.
    case Kind::Error: return uiText("錯誤：") + message;
    case Kind::Prompt: return title;
    }
    return uiText("就緒");
}

namespace {
MURVO_LOG_CATEGORY(standIns, "MurvoApp")
}  // namespace

void IdleOrchestrator::handleHotkeyToggle(quint64) { qCInfo(standIns()) << "Dictation hotkey: the pipeline is not built yet"; }
void IdleOrchestrator::handleSilentInputHotkey() { qCInfo(standIns()) << "Silent-input hotkey: the pipeline is not built yet"; }
void IdleOrchestrator::handleHotkeyUnavailable() { qCInfo(standIns()) << "Hotkey unavailable"; }
void IdleOrchestrator::startSilentInput() { qCInfo(standIns()) << "Silent input asked for: the pipeline is not built yet"; }

}  // namespace murvo
