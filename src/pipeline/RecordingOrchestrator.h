#pragma once

#include "audio/AudioLevelStats.h"
#include "data/UiLocalization.h"
#include "pipeline/AudioControls.h"
#include "pipeline/AutoSubmitter.h"
#include "pipeline/DictationFlow.h"
#include "pipeline/DictationRecorder.h"
#include "pipeline/FlowProcessor.h"
#include "pipeline/FocusTracker.h"
#include "pipeline/HotkeyHoldControl.h"
#include "pipeline/HotkeyMonitorHooks.h"
#include "pipeline/IndicatorPanel.h"
#include "pipeline/JobNotice.h"
#include "pipeline/MicrophoneSource.h"
#include "pipeline/ModeSource.h"
#include "pipeline/RecordingState.h"
#include "pipeline/ServiceAccount.h"
#include "pipeline/ShellServices.h"
#include "pipeline/TargetAppProbe.h"
#include "pipeline/TextPasteboard.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace murvo {

// Runs dictation: turns hotkey presses, capsule buttons and Esc into recordings, hands each
// stopped recording to a background job, keeps the jobs inserting in start order, and shows
// what the user must see (state, prompts, the one kept notice). Lives on the main thread for
// the whole run; everything it talks to is injected.
class RecordingOrchestrator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(bool isBlockingPrompt READ isBlockingPrompt NOTIFY isBlockingPromptChanged)
    Q_PROPERTY(bool isStartPendingRestore READ isStartPendingRestore NOTIFY isStartPendingRestoreChanged)

public:
    // A stop sooner than this after the capture began is an accidental tap.
    static constexpr Duration minimumRecording = std::chrono::milliseconds(300);
    // Consecutive insertions are at least this far apart.
    static constexpr Duration insertionSpacing = std::chrono::milliseconds(500);
    static constexpr Duration errorNoticeTime = std::chrono::seconds(3);
    static constexpr Duration neutralNoticeTime = std::chrono::seconds(2);
    // Below this signal-to-noise ratio (dB) the user is asked to speak up.
    static constexpr float lowVolumeSnrDb = 6.3f;

    struct Dependencies {
        Clock* clock = nullptr;
        UserDefaults* defaults = nullptr;
        DictationRecorder* recorder = nullptr;
        AudioControls* audio = nullptr;
        ServiceAccount* account = nullptr;
        ShellServices* shell = nullptr;
        IndicatorPanel* panel = nullptr;
        HotkeyMonitorHooks* hotkeyMonitor = nullptr;
        FocusTracker* focusTracker = nullptr;
        TargetAppProbe* targetProbe = nullptr;
        TextPasteboard* pasteboard = nullptr;
        FlowProcessor* processor = nullptr;
        // Optional: without it a hotkey press simply toggles.
        HotkeyHoldControl* holdController = nullptr;
        // Optional: without it Return during a dictation is left to the application in front.
        AutoSubmitter* submitter = nullptr;
        // Optional: without it the capsule's microphone label is not refreshed while recording.
        MicrophoneSource* microphones = nullptr;
        // The bundle that user-visible texts are looked up in; the interface language's when empty.
        std::function<LocalizationBundle()> localization;
    };

    // Every pointer except holdController, submitter and microphones must be set.
    explicit RecordingOrchestrator(Dependencies dependencies, QObject* parent = nullptr);
    ~RecordingOrchestrator() override;

    // --- Wiring at start-up ---
    // The model store's context for mode resolution; without one no mode is resolved.
    void setModeSource(ModeSource* source);
    ModeSource* modeSource() const { return modeSource_; }
    // Connects the hold logic, the capsule's callbacks and the level provider, and primes the
    // capsule off-screen. Called once, after setModeSource().
    void setUp();

    // --- Entries: hotkeys, capsule, Esc ---
    void hotkeyDown(std::optional<MonoTime> hostTime);
    void toggleRecording(std::optional<MonoTime> hostTime);
    void stopRecording();
    // The microphone went away: a recording under way ends with what it has, and says so.
    void microphoneLost();
    void cancelDictation();
    // The capsule's confirm button (starts go through the waiting gate).
    void confirmPressed();
    void promptDismissed();
    void hotkeyUnavailable();
    void hotkeyRecovered();
    // Return (or Ctrl+Return, `command`) while a dictation runs, asked inside the key's
    // handling: true takes the key. During a recording it also stops the recording; the key
    // is pressed for the user after the insertion.
    bool handleEnterDuringDictation(bool command);

    // --- Silent input: the text is typed into the capsule instead of spoken ---
    // The silent-input hotkey: starts typing when idle, cancels it while typing.
    void silentInputHotkey();
    void startSilentInput();
    void beginSilentInput();
    // The capsule's send button or Return in its field.
    void handleTypingSubmit();
    // The job of a submitted silent input.
    QCoro::Task<void> submitSilentInput(DictationFlowPtr flow, QString text, std::optional<QString> screenContext,
                                        CancellationToken token);

    // --- Modes chosen by hand ---
    // Holds until automatic matching is chosen again, for this and every later dictation.
    void applyManualOverride(const ModeSnapshot& mode);
    void clearManualOverride();
    // The enabled modes in menu order (the digit keys count in it); empty without a store.
    std::vector<ModeSnapshot> enabledModes() const;
    // `index` counts from 1.
    void selectModeByIndex(int index);
    struct ModeSwitchModifier {
        ModifierFlags mask;
        bool disabled = false;
        friend bool operator==(const ModeSwitchModifier&, const ModeSwitchModifier&) = default;
    };
    ModeSwitchModifier readModeSwitchModifier() const;
    void registerModeSwitchHotkeys();
    void unregisterModeSwitchHotkeys();
    // The input devices changed: a recording's capsule names the microphone now in use.
    void handleMicrophoneChange();

    // --- Start gate ---
    void startDictation(std::optional<MonoTime> hostTime);
    QCoro::Task<void> startDictationAsync(std::optional<MonoTime> hostTime);
    bool ensureSignedIn();
    DictationFlowPtr beginRecording(std::optional<MonoTime> hostTime);

    // --- Flow start and target ---
    void captureTarget(const DictationFlowPtr& flow, bool readSelection);
    void applyRewriteTarget(const TargetSelection& selection, const DictationFlowPtr& flow);
    void resolveBrowserURL(const DictationFlowPtr& flow);
    void applyBrowserURL(const TargetApp& app, const DictationFlowPtr& flow);
    QCoro::Task<void> startFlow(DictationFlowPtr flow);
    QCoro::Task<void> captureScreenContext(DictationFlowPtr flow, CancellationToken token = {});
    void recordStartLatency(const DictationFlowPtr& flow);

    // --- Jobs ---
    using JobWork = std::function<QCoro::Task<void>(CancellationToken)>;
    // Hands the flow on as a job running `work`; the job's task ends only after its
    // predecessor's, so awaiting one job awaits all earlier ones.
    void enqueueFlow(DictationFlowPtr flow, JobWork work);
    // Waits for every earlier job, then keeps the insertion spacing after the last insertion.
    QCoro::Task<void> waitForTurn(DictationFlowPtr flow, CancellationToken token);
    // Ends once every dictation in flight has ended (at once when none is).
    QCoro::Task<void> finishInFlight();
    // A job pasted its text now.
    void noteInsertion();
    // The last step of an insertion: presses Return for the user when the flow asked for it
    // (and it is not a rewrite, the text is not empty and the job was not cancelled).
    QCoro::Task<void> submitAfterInsert(DictationFlowPtr flow, QString insertedText,
                                        std::optional<FrontApplication> frontApp, QDateTime insertedAt,
                                        bool isRewrite, CancellationToken token);
    // The closing steps of a job that inserted its text: a quiet recording leaves the
    // low-volume notice. The job's flow is ended by the orchestrator afterwards.
    void finishFlow(const DictationFlowPtr& flow, const std::optional<AudioLevelStats>& levels,
                    const CancellationToken& token);
    void endFlow(const DictationFlowPtr& flow);
    void returnToIdle(bool animated);
    void resetCurrentFlow();
    void cancelAllJobs();
    void updateJobCount();

    // --- Notices and prompts ---
    void deferNotice(const JobNotice& notice, const CancellationToken& token = {});
    void keepNotice(const JobNotice& notice);
    void presentNotice(const JobNotice& notice);
    void showSignInPrompt();
    void showUpdatePrompt();
    void showAccessibilityPrompt();
    void showCopyFallbackPrompt(const QString& text, bool unsure, const QString& title = {});

    void armKeyHandlers();
    void disarmKeyHandlers();

    // --- State ---
    const RecordingState& state() const { return state_; }
    void setState(const RecordingState& state);
    QString statusText() const;
    bool isBlockingPrompt() const { return isBlockingPrompt_; }
    bool isStartPendingRestore() const { return isStartPendingRestore_; }
    bool isShowingAccessibilityPrompt() const { return isShowingAccessibilityPrompt_; }
    const std::optional<JobNotice>& deferredNotice() const { return deferredNotice_; }
    const DictationFlowPtr& currentFlow() const { return currentFlow_; }
    const std::vector<DictationFlowPtr>& jobs() const { return jobs_; }
    std::optional<MonoTime> lastInsertAt() const { return lastInsertAt_; }
    // The running recording's flow, if the pipeline is recording.
    std::optional<quint64> recordingID() const;

    const std::optional<ModeSnapshot>& manualOverrideMode() const { return manualOverrideMode_; }
    void setManualOverrideMode(const std::optional<ModeSnapshot>& mode);

signals:
    void stateChanged();
    void isBlockingPromptChanged();
    void isStartPendingRestoreChanged();
    void manualOverrideModeChanged();
    // A job ended (normally, failed or after a cancel); once per job.
    void flowEnded(quint64 flowId);

private:
    QString text(const char* sourceText) const;
    void setBlockingPrompt(bool blocking);
    void setStartPendingRestore(bool pending);
    void showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                    std::function<void()> action);
    bool startIsSuperseded() const;
    bool onboardingCompleted() const;
    void refuseForMicrophone();
    void recordingKeptNothing();
    void applyPriorityRule(const JobNotice& notice);
    void startRecordingJob(const DictationFlowPtr& flow, CapturedAudio audio, Duration duration, QDateTime stopTime,
                           MonoTime stopMonoTime);
    SubmitRequest makeSubmitRequest(bool command);

    Clock& clock_;
    UserDefaults& defaults_;
    DictationRecorder& recorder_;
    AudioControls& audio_;
    ServiceAccount& account_;
    ShellServices& shell_;
    IndicatorPanel& panel_;
    HotkeyMonitorHooks& hotkeyMonitor_;
    FocusTracker& focusTracker_;
    TargetAppProbe& targetProbe_;
    TextPasteboard& pasteboard_;
    FlowProcessor& processor_;
    HotkeyHoldControl* holdController_ = nullptr;
    AutoSubmitter* submitter_ = nullptr;
    MicrophoneSource* microphones_ = nullptr;
    std::function<LocalizationBundle()> localization_;

    ModeSource* modeSource_ = nullptr;
    bool isSetUp_ = false;
    RecordingState state_;
    bool isBlockingPrompt_ = false;
    bool isStartPendingRestore_ = false;
    bool isShowingAccessibilityPrompt_ = false;
    std::optional<ModeSnapshot> manualOverrideMode_;
    DictationFlowPtr currentFlow_;
    std::vector<DictationFlowPtr> jobs_;
    std::optional<MonoTime> lastInsertAt_;
    // Counts noteInsertion(): tells whether a job pasted anything.
    quint64 insertionCount_ = 0;
    // The mode keys are armed without a modifier: they must come off once the recording ends.
    bool bareModeKeysArmed_ = false;
    std::optional<JobNotice> deferredNotice_;
    quint64 nextFlowId_ = 1;
};

}  // namespace murvo
