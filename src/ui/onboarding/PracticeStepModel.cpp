/*
 * Backs the practice step, where the user makes a first recording: it turns the recording
 * manager's state into texts, button and capsule, and turns presses into calls on the manager. The
 * manager is shared and outlives the step, so its state is read on demand and not copied. appeared
 * claims the hotkey and, if needed, watches for microphone access; disappeared gives the hotkey
 * back, stops the watch and cancels the manager.
 */
#include "ui/onboarding/PracticeStepModel.h"

#include "data/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/ReduceMotionSetting.h"
#include "ui/onboarding/OnboardingRecordingIndicator.h"
#include "ui/onboarding/OnboardingRecordingManager.h"

#include <QPointer>

#include <chrono>

namespace murvo {

using namespace std::chrono_literals;
using State = OnboardingRecordingManager::State;

namespace {
// How often microphone access is looked up again while it is missing.
constexpr auto micPollInterval = 1500ms;
}

PracticeStepModel::PracticeStepModel(OnboardingServices services, OnboardingRecordingManager& manager,
                                     std::function<void()> onContinue, QObject* parent)
    : QObject(parent), services_(std::move(services)), manager_(manager), onContinue_(std::move(onContinue)) {
    shortcut_ = KeyShortcut::load(QString::fromLatin1(keys::globalHotkeyShortcut), KeyShortcut::recordingDefault(),
                                  *services_.defaults, *services_.center);
    hotkeyUsable_ = services_.keysWork();
    connect(&manager_, &OnboardingRecordingManager::stateChanged, this, [this] {
        // The indicator is brought up to date before changed goes out, so a view reacting to the
        // signal finds the one that fits the new state.
        syncIndicator();
        emit changed();
    });
    // No signal announces the state the manager is already in, so the first match is made by hand.
    syncIndicator();
    connect(&manager_, &OnboardingRecordingManager::levelChanged, this, &PracticeStepModel::levelChanged);
}

PracticeStepModel::~PracticeStepModel() {
    // Covers a model deleted while still shown, which would otherwise leave its hotkey handler
    // installed.
    if (shown_) disappeared();
}

QString PracticeStepModel::state() const { return manager_.stateName(); }

QString PracticeStepModel::title() const {
    return manager_.state() == State::completed ? QStringLiteral("這就是你的\n第一段 prompt。")
                                                : QStringLiteral("有什麼想改的？\n直接說。");
}

QStringList PracticeStepModel::statusLines() const {
    switch (manager_.state()) {
    case State::idle: {
        QStringList lines{QStringLiteral("例如：幫我做一個作品集首頁，用 Next.js，風格簡潔一點。")};
        // The %1 is left unfilled; statusHotkey supplies the shortcut's text separately.
        if (hotkeyUsable_) lines << QStringLiteral("也可以按 %1。");
        return lines;
    }
    case State::recording: return {QStringLiteral("正在聽。說完按膠囊右側的勾勾。")};
    case State::processing: return {QStringLiteral("正在把你的話整理成文字。")};
    case State::completed: {
        QStringList lines{QStringLiteral("下一步，把這個用法帶進你慣用的 AI 工具。")};
        if (manager_.isTranscriptFallback()) lines << QStringLiteral("已保留辨識文字，這次未完成整理。");
        return lines;
    }
    case State::error: return {manager_.errorMessage()};
    case State::micDenied:
        // Without a sound panel to open, the text says what to check instead.
        return {services_.openMicrophoneSettings
                    ? QStringLiteral("需要麥克風才能錄音。在音效設定中確認麥克風已接上、沒有靜音。")
                    : QStringLiteral("需要麥克風才能錄音。請確認麥克風已接上，且在桌面的音效設定中沒有靜音，再試一次。")};
    }
    return {};
}

QString PracticeStepModel::statusHotkey() const { return shortcut_.displayParts().join(QString()); }

QString PracticeStepModel::buttonTitle() const {
    switch (manager_.state()) {
    case State::idle: return QStringLiteral("開始錄音");
    case State::recording: return QStringLiteral("結束錄音");
    case State::processing: return QStringLiteral("整理中");
    case State::error: return QStringLiteral("再試一次");
    case State::micDenied:
        return services_.openMicrophoneSettings ? QStringLiteral("開啟音效設定") : QStringLiteral("再試一次");
    case State::completed: return QStringLiteral("繼續");
    }
    return {};
}

QString PracticeStepModel::buttonSymbol() const {
    return manager_.state() == State::recording ? QStringLiteral("stop.fill") : QStringLiteral("mic.fill");
}

bool PracticeStepModel::buttonEnabled() const { return manager_.state() != State::processing; }

bool PracticeStepModel::showsCapsule() const {
    return manager_.state() == State::recording || manager_.state() == State::processing;
}

QString PracticeStepModel::composerText() const { return manager_.resultText(); }

double PracticeStepModel::level() const { return manager_.level(); }

QObject* PracticeStepModel::indicatorObject() const { return indicator_; }

void PracticeStepModel::syncIndicator() {
    const State state = manager_.state();
    // The indicator exists in the same two states in which showsCapsule is true, and in the others
    // it is dropped.
    if (state != State::recording && state != State::processing) {
        if (indicator_) indicator_->deleteLater();  // may be inside one of its callbacks
        indicator_ = nullptr;
        return;
    }
    const auto kind = state == State::recording ? RecordingState::Kind::recording : RecordingState::Kind::processing;
    // Going from recording to processing keeps the same object and changes only its kind.
    if (indicator_) {
        indicator_->setState(kind);
        return;
    }
    OnboardingRecordingIndicator::Options options;
    options.simulatedWave = isPreview();
    options.reduceMotion = services_.reduceMotion && services_.reduceMotion->reduceMotion();
    options.onCancel = [this] { cancelRecording(); };
    // While recording, primaryAction toggles the manager, so confirming in the capsule does the
    // same as the step's main button.
    options.onConfirm = [this] { primaryAction(); };
    indicator_ = new OnboardingRecordingIndicator(*services_.clock, manager_.waveView(), kind, options, this);
}

bool PracticeStepModel::isPollingMicrophone() const { return micPollTimer_ && micPollTimer_->isActive(); }

void PracticeStepModel::toggleManager() {
    // The manager outlives the step (the host keeps it).
    OnboardingRecordingManager* manager = &manager_;
    Job<>::start([manager](CancellationToken) -> QCoro::Task<void> { co_await manager->toggle(); });
}

void PracticeStepModel::primaryAction() {
    if (isPreview()) return;
    switch (manager_.state()) {
    case State::idle:
    case State::recording:
    case State::error: toggleManager(); break;
    case State::micDenied:
        // Follows buttonTitle: with a settings panel to open, the button opens it; without one it
        // reads as a retry and toggles the manager.
        if (services_.openMicrophoneSettings) services_.openMicrophoneSettings();
        else toggleManager();
        break;
    // Presses are dropped here, so a text still being prepared or already finished is not
    // disturbed.
    case State::processing:
    case State::completed: break;
    }
}

void PracticeStepModel::retry() {
    // Cancelled first because primaryAction chooses by the manager's state, which should be the
    // one left after the cancel.
    manager_.cancel();
    primaryAction();
}

void PracticeStepModel::cancelRecording() { manager_.cancel(); }

void PracticeStepModel::continueTapped() {
    if (onContinue_) onContinue_();
}

void PracticeStepModel::appeared() {
    if (shown_) return;
    shown_ = true;
    if (isPreview()) return;
    if (services_.setHotkeyHandler) {
        // The handler is held outside this model, so it captures a guarded manager pointer and
        // nothing of the step.
        QPointer<OnboardingRecordingManager> manager(&manager_);
        services_.setHotkeyHandler([manager] {
            if (!manager) return;
            OnboardingRecordingManager* target = manager.data();
            Job<>::startLater([target, manager](CancellationToken) -> QCoro::Task<void> {
                // Tested a second time because the job starts later than the key press, and the
                // manager may have been deleted in between.
                if (manager) co_await target->toggle();
            });
        });
    }
    // The answer may have changed since the constructor asked, and the idle hint mentions the
    // shortcut only when it is usable.
    const bool usable = services_.keysWork();
    if (usable != hotkeyUsable_) {
        hotkeyUsable_ = usable;
        emit changed();
    }
    // A service without a microphone check counts as not granted, so the poll is started in that
    // case too.
    if (!(services_.isMicrophoneGranted && services_.isMicrophoneGranted())) {
        micPollTimer_ = services_.clock->createTimer();
        micPollTimer_->setCallback([this] { micPollTick(); });
        micPollTimer_->startRepeating(micPollInterval);
    }
}

void PracticeStepModel::micPollTick() {
    if (!(services_.isMicrophoneGranted && services_.isMicrophoneGranted())) return;
    micPollTimer_->stop();
    // Access has arrived, so the denied state is cleared. In other states the manager is left
    // alone, which keeps a running recording or a finished text.
    if (manager_.state() == State::micDenied) manager_.cancel();
}

void PracticeStepModel::disappeared() {
    // A model that was never shown must not cancel the shared manager or remove a handler it did
    // not set.
    if (!shown_) return;
    shown_ = false;
    // The hotkey is released before the manager is cancelled, so a key press can no longer reach
    // the manager through this step.
    if (!isPreview() && services_.setHotkeyHandler) services_.setHotkeyHandler({});
    if (micPollTimer_) micPollTimer_->stop();
    manager_.cancel();
}

}  // namespace murvo
