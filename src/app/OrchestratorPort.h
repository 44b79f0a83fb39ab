#pragma once

#include <QString>

#include <functional>

namespace murvo {

// The dictation pipeline's state as the shell sees it: the status line of the menu and
// what the update installer and the secure-input watcher ask before they act.
struct PipelineState {
    enum class Kind { Idle, Recording, Typing, Processing, Error, Prompt };
    Kind kind = Kind::Idle;
    QString message;  // Error: the message
    QString title;    // Prompt: its title

    static PipelineState idle() { return {}; }
    static PipelineState error(QString message) { return {Kind::Error, std::move(message), {}}; }
    static PipelineState prompt(QString title) { return {Kind::Prompt, {}, std::move(title)}; }
    bool isIdle() const { return kind == Kind::Idle; }
    friend bool operator==(const PipelineState&, const PipelineState&) = default;

    // The localized status line: "就緒", "錄音中⋯", "輸入中⋯", "處理中⋯", "錯誤：<message>"
    // or the prompt's title.
    QString statusText() const;
};

using PipelineStateProvider = std::function<PipelineState()>;

// The press-and-hold phases of the dictation hotkey.
struct HotkeyHold {
    enum class Phase { Began, Pressed, Ended, Aborted };
    Phase phase = Phase::Began;
    quint64 hostTime = 0;  // Began only
};

// What the shell asks of the dictation controller.
class OrchestratorPort {
public:
    virtual ~OrchestratorPort() = default;
    virtual PipelineState state() const = 0;
    // Builds the hold controller and parks the indicator panel; once, before the hotkeys start.
    virtual void setUp() = 0;
    virtual bool hasHoldController() const = 0;
    virtual void handleHold(const HotkeyHold& hold) = 0;
    virtual void handleHotkeyToggle(quint64 hostTime) = 0;
    virtual void handleSilentInputHotkey() = 0;
    virtual void handleHotkeyUnavailable() = 0;
    virtual void handleHotkeyRecovered() = 0;
    virtual void startSilentInput() = 0;
};

// Until the pipeline exists: always idle; every request is logged and dropped.
class IdleOrchestrator final : public OrchestratorPort {
public:
    PipelineState state() const override { return PipelineState::idle(); }
    void setUp() override {}
    bool hasHoldController() const override { return false; }
    void handleHold(const HotkeyHold&) override {}
    void handleHotkeyToggle(quint64) override;
    void handleSilentInputHotkey() override;
    void handleHotkeyUnavailable() override;
    void handleHotkeyRecovered() override {}
    void startSilentInput() override;
};

}  // namespace murvo
