/*
 * Runs dictations and silent inputs as a state machine over one current flow and a queue of
 * background jobs. A press starts a recording through the start gate and beginRecording; stopping
 * it hands the flow to enqueueFlow, which frees currentFlow_ for the next one. Job work overlaps,
 * and waitForTurn lets a job hold its insertion until the earlier ones are done. endFlow takes a
 * job out, and returnToIdle then picks what to show. Coroutines keep a QPointer and test it after
 * a wait, and a flow's isEnded flag makes late results drop. setUp has to run before hold handling
 * works.
 */
#include "pipeline/RecordingOrchestrator.h"

#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "pipeline/RecordingIndicatorViewModel.h"
#include "platform/Job.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Sleep.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "Orchestrator")

MURVO_LOG_CATEGORY(latencyLog, "StartLatency")

double inSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

QString appNameOrUnknown(const DictationFlow& flow) {
    return flow.activeApp ? flow.activeApp->displayName : QStringLiteral("unknown");
}

// While a key the hotkey monitor captures is held (a combination hotkey's), the desktop gives
// the keyboard to the capture, and GTK programs and browsers show no focused element meanwhile.
// Their focus is read once the key is up (a press lasts a moment), or after this for a key held
// to talk.
constexpr Duration kCapturedKeyWait = std::chrono::milliseconds(400);

// Returns when the key is up, when 400 ms have passed or when the token is cancelled, without
// telling which, so callers go on to their reads in each case. It checks every 10 ms: a key held
// for 35 ms is noticed after about four sleeps, while one held to talk runs into the limit.
QCoro::Task<void> capturedKeysUp(HotkeyMonitorHooks& keys, Clock& clock, CancellationToken token) {
    const MonoTime until = clock.monotonicNow() + kCapturedKeyWait;
    while (keys.capturedKeyHeld() && clock.monotonicNow() < until) {
        const bool slept = co_await sleepFor(clock, std::chrono::milliseconds(10), token);
        if (!slept) co_return;
    }
}

}  // namespace

// The dependencies dereferenced here must not be null and have to outlive this object, as only
// references are kept. The hold controller, submitter and microphone source may be null and are
// tested before use. An empty localization function falls back to uiLocalizationBundle.
RecordingOrchestrator::RecordingOrchestrator(Dependencies d, QObject* parent)
    : QObject(parent),
      clock_(*d.clock),
      defaults_(*d.defaults),
      recorder_(*d.recorder),
      audio_(*d.audio),
      account_(*d.account),
      shell_(*d.shell),
      panel_(*d.panel),
      hotkeyMonitor_(*d.hotkeyMonitor),
      focusTracker_(*d.focusTracker),
      targetProbe_(*d.targetProbe),
      pasteboard_(*d.pasteboard),
      processor_(*d.processor),
      holdController_(d.holdController),
      submitter_(d.submitter),
      microphones_(d.microphones),
      localization_(d.localization ? std::move(d.localization) : std::function<LocalizationBundle()>(uiLocalizationBundle)) {}

RecordingOrchestrator::~RecordingOrchestrator() = default;

// Asks for the bundle on each call instead of keeping one, so a text follows the bundle in force
// at that moment.
QString RecordingOrchestrator::text(const char* sourceText) const { return localization_().text(sourceText); }

// ---------------------------------------------------------------------------------------------
// Wiring

void RecordingOrchestrator::setModeSource(ModeSource* source) { modeSource_ = source; }

void RecordingOrchestrator::setUp() {
    // The callbacks below may outlive this object in the places that store them. They hold it
    // through a QPointer, which turns null on destruction, instead of a bare pointer.
    QPointer<RecordingOrchestrator> self(this);
    if (holdController_) {
        HotkeyHoldActions actions;
        actions.recordingID = [self]() -> std::optional<quint64> {
            return self ? self->recordingID() : std::nullopt;
        };
        actions.toggle = [self](MonoTime hostTime) {
            if (self) self->toggleRecording(hostTime);
        };
        actions.stop = [self] {
            if (self) self->stopRecording();
        };
        actions.cancel = [self] {
            if (self) self->cancelDictation();
        };
        actions.prewarmMic = [self] {
            // A Bluetooth headset switches to its call profile when the microphone opens; only
            // open it once a recording really starts.
            if (self && !self->audio_.inputIsBluetooth()) self->audio_.prewarm();
        };
        actions.releaseMic = [self] {
            if (self) self->audio_.releaseUnusedPrewarm();
        };
        holdController_->setActions(std::move(actions));
        holdController_->setPress(std::nullopt);
    }

    // The capsule's controls put their action off with runLater, so the control's own handler has
    // returned before the state and the panel change under it. The second test of self is needed
    // because the object can be destroyed between queueing and running.
    auto& viewModel = panel_.viewModel();
    viewModel.setOnCancel([self] {
        if (!self) return;
        runLater(self, [self] {
            if (self) self->cancelDictation();
        });
    });
    viewModel.setOnConfirm([self] {
        if (!self) return;
        runLater(self, [self] {
            if (self) self->confirmPressed();
        });
    });
    viewModel.setOnTypingSubmit([self] {
        if (!self) return;
        runLater(self, [self] {
            if (self) self->handleTypingSubmit();
        });
    });

    IndicatorPanel::ModeMenuHooks modeMenu;
    // Answers at once instead of through runLater, because the menu needs the list as the return
    // value.
    modeMenu.modes = [self] { return self ? self->enabledModes() : std::vector<ModeSnapshot>{}; };
    modeMenu.picked = [self](const ModeSnapshot& mode) {
        if (!self) return;
        runLater(self, [self, mode] {
            if (self) self->applyManualOverride(mode);
        });
    };
    modeMenu.automatic = [self] {
        if (!self) return;
        runLater(self, [self] {
            if (self) self->clearManualOverride();
        });
    };
    panel_.setModeMenuHooks(std::move(modeMenu));

    // The capsule exists, invisible and off-screen, before the first dictation.
    viewModel.setState(RecordingState::recording());
    panel_.prime();

    // The level provider reaches the audio controls directly and not through self, so they have to
    // live as long as the panel may ask for a level.
    AudioControls* audio = &audio_;
    panel_.setPeakLevelProvider([audio] { return audio->takePeakLevel(); });
    panel_.setOnPromptDismissed([self] {
        if (self) self->promptDismissed();
    });
    NotificationCenter::defaultCenter().observe(QString::fromLatin1(notifications::audioDevicesDidChange), this,
                                                [self](const Notification&) {
                                                    runLater(self, [self] {
                                                        if (self) self->handleMicrophoneChange();
                                                    });
                                                });
    // Set last: until then hotkeyDown treats a press as a plain toggle and leaves the hold
    // controller alone.
    isSetUp_ = true;
}

// ---------------------------------------------------------------------------------------------
// State

void RecordingOrchestrator::setState(const RecordingState& state) {
    // Touches only state_ and its signal; the capsule is drawn through separate panel_ calls, as
    // in stopRecording. A new transition has to make both where the capsule should follow.
    if (state == state_) return;
    state_ = state;
    emit stateChanged();
}

QString RecordingOrchestrator::statusText() const { return state_.statusText(localization_()); }

std::optional<quint64> RecordingOrchestrator::recordingID() const {
    // Gives an id only while recording. A flow that is typing or already queued has none here,
    // which is what hotkeyDown relies on to tell a start from a stop.
    if (state_.is(RecordingState::Kind::recording) && currentFlow_) return currentFlow_->id;
    return std::nullopt;
}

void RecordingOrchestrator::setBlockingPrompt(bool blocking) {
    if (isBlockingPrompt_ == blocking) return;
    isBlockingPrompt_ = blocking;
    emit isBlockingPromptChanged();
}

void RecordingOrchestrator::setStartPendingRestore(bool pending) {
    if (isStartPendingRestore_ == pending) return;
    isStartPendingRestore_ = pending;
    emit isStartPendingRestoreChanged();
}

void RecordingOrchestrator::setManualOverrideMode(const std::optional<ModeSnapshot>& mode) {
    if (manualOverrideMode_ == mode) return;
    manualOverrideMode_ = mode;
    emit manualOverrideModeChanged();
}

// ---------------------------------------------------------------------------------------------
// Entries

void RecordingOrchestrator::hotkeyDown(std::optional<MonoTime> hostTime) {
    // Without a hold controller there is no press to track, so the toggle is all that is left to
    // do.
    if (!holdController_ || !isSetUp_) {
        toggleRecording(hostTime);
        return;
    }
    // Comparing the id around the toggle tells what the press did. None before and 7 after: the
    // press started recording 7 and owns it. 7 before and none after: it stopped the recording.
    // None on both sides: nothing was started within this call, so a microphone opened ahead for
    // the press is released again.
    const auto before = recordingID();
    toggleRecording(hostTime);
    const auto after = recordingID();
    if (after) {
        holdController_->setPress(HotkeyHoldPress{HotkeyHoldPress::Kind::owns, *after});
    } else {
        holdController_->setPress(std::nullopt);
        if (!before) audio_.releaseUnusedPrewarm();
    }
}

// One press means start or stop depending on the state. Processing counts as free: a new recording
// begins while earlier jobs go on in the background.
void RecordingOrchestrator::toggleRecording(std::optional<MonoTime> hostTime) {
    using Kind = RecordingState::Kind;
    switch (state_.kind) {
    case Kind::idle:
    case Kind::error:
    case Kind::processing:
        startDictation(hostTime);
        return;
    case Kind::recording:
        stopRecording();
        return;
    case Kind::typing:
        qCInfo(lc()) << "Hotkey during silent input — cancelling typing, starting recording";
        // The typing flow has to be ended first, which also drops its key handlers and cancels its
        // screen capture; otherwise beginRecording would replace currentFlow_ and leave the old
        // flow marked as live.
        returnToIdle(false);
        startDictation(hostTime);
        return;
    case Kind::prompt:
        // A blocking prompt refuses the press and stays; any other prompt is closed without
        // animation and gives way to the new recording.
        if (isBlockingPrompt_) {
            panel_.shake();
            return;
        }
        panel_.dismiss(false);
        setState(RecordingState::idle());
        startDictation(hostTime);
        return;
    }
}

// Takes the same decisions as toggleRecording, but starts through startDictationAsync, which waits
// for the session and the microphone permission inside one job. The moment of the press is read
// from the clock here, as there is no key event to supply it. A change to the cases of one switch
// usually belongs in the other too.
void RecordingOrchestrator::confirmPressed() {
    QPointer<RecordingOrchestrator> self(this);
    Job<>::start([self](CancellationToken) -> QCoro::Task<void> {
        if (!self) co_return;
        using Kind = RecordingState::Kind;
        const MonoTime now = self->clock_.monotonicNow();
        switch (self->state_.kind) {
        case Kind::idle:
        case Kind::error:
        case Kind::processing:
            co_await self->startDictationAsync(now);
            break;
        case Kind::recording:
            self->stopRecording();
            break;
        case Kind::typing:
            qCInfo(lc()) << "Hotkey during silent input — cancelling typing, starting recording";
            self->returnToIdle(false);
            co_await self->startDictationAsync(now);
            break;
        case Kind::prompt:
            if (self->isBlockingPrompt_) {
                self->panel_.shake();
                break;
            }
            self->panel_.dismiss(false);
            self->setState(RecordingState::idle());
            co_await self->startDictationAsync(now);
            break;
        }
    });
}

// Ends the capture and either discards it or passes it on as a job. The flow stays current until
// enqueueFlow takes it, so the discarding branches can end it through returnToIdle.
void RecordingOrchestrator::stopRecording() {
    // Both clocks are read before any other work, so the time spent stopping the recorder and
    // redrawing the panel does not count towards the recording.
    const QDateTime stopTime = clock_.wallNow();
    const MonoTime stopMonoTime = clock_.monotonicNow();
    if (!currentFlow_) return;
    const DictationFlowPtr flow = currentFlow_;

    recordStartLatency(flow);
    std::optional<CapturedAudio> captured = recorder_.stopCapture();

    setState(RecordingState::processing());
    panel_.update(RecordingState::processing(), flow->modeName());
    // Bare digits and A belong to the recording only: from here on the user types elsewhere.
    if (bareModeKeysArmed_) unregisterModeSwitchHotkeys();

    audio_.restoreSystemVolume();
    audio_.play(SoundEffect::recordingStop);

    // Measured on the monotonic clock: a wall-clock change during the recording must not turn
    // a real dictation into an accidental tap or the other way round.
    const Duration duration =
        flow->recordingStartMonoTime ? stopMonoTime - *flow->recordingStartMonoTime : Duration::zero();

    // Tested before the length, so a capture without data is reported as such even when the
    // recording was also too short.
    if (!captured) {
        qCCritical(lc()) << "No audio data captured";
        recordingKeptNothing();
        returnToIdle(true);
        return;
    }
    // A start time that was never set gives a duration of zero and ends here too. A tap of 0.12 s
    // is logged and dropped: returnToIdle ends the flow and the captured audio goes no further.
    if (duration < minimumRecording) {
        qCInfo(lc()).noquote() << QStringLiteral("Accidental tap (%1s < 0.3s), discarding")
                                      .arg(QString::number(inSeconds(duration), 'f', 2));
        returnToIdle(true);
        return;
    }
    startRecordingJob(flow, std::move(*captured), duration, stopTime, stopMonoTime);
}

// Starts encoding at once in a job of its own, so it does not wait for earlier dictations, and
// queues the processing that takes the encoding job as input.
void RecordingOrchestrator::startRecordingJob(const DictationFlowPtr& flow, CapturedAudio audio, Duration duration,
                                              QDateTime stopTime, MonoTime stopMonoTime) {
    DictationRecorder* recorder = &recorder_;
    Clock* clock = &clock_;
    // Shared because the encoding job writes it and the processing input reads it, both after this
    // function has returned. It stays empty until encoding has finished.
    auto encodeCallTime = std::make_shared<std::optional<Duration>>();
    auto encoding = Job<AudioEncodeOutcome>::start(
        [recorder, clock, encodeCallTime, audio = std::move(audio)](CancellationToken) -> QCoro::Task<AudioEncodeOutcome> {
            const MonoTime started = clock->monotonicNow();
            AudioEncodeOutcome outcome = co_await recorder->encodeRecording(audio);
            *encodeCallTime = clock->monotonicNow() - started;
            co_return outcome;
        });

    RecordingJobInput input{encoding, duration, std::move(stopTime), stopMonoTime, encodeCallTime};
    QPointer<RecordingOrchestrator> self(this);
    FlowProcessor* processor = &processor_;
    // Failures are caught inside the work so that endFlow still runs. An exception passing through
    // would leave the flow in jobs_, and the capsule would stay in the processing state.
    enqueueFlow(flow, [self, processor, flow, input](CancellationToken token) -> QCoro::Task<void> {
        if (self) {
            try {
                // Named: g++ 12 destroys the arguments of `co_await f(flow)` twice.
                auto processing = processor->processRecording(*self, flow, input, token);
                co_await processing;
            } catch (const std::exception& e) {
                qCWarning(lc()) << "Dictation job failed:" << e.what();
            } catch (...) {
                qCWarning(lc()) << "Dictation job failed";
            }
        }
        if (self) self->endFlow(flow);
    });
}

// Cancels the topmost activity only. With two jobs queued behind a recording, the first cancel
// drops the recording and returnToIdle falls back to processing; a second cancel then clears both
// jobs.
void RecordingOrchestrator::cancelDictation() {
    using Kind = RecordingState::Kind;
    switch (state_.kind) {
    case Kind::recording:
        // The captured audio is simply dropped: nothing is sent, saved or inserted.
        recorder_.stopCapture();
        qCInfo(lc()) << "Recording cancelled by user";
        returnToIdle(true);
        return;
    case Kind::typing:
        qCInfo(lc()) << "Silent input cancelled by user";
        returnToIdle(true);
        return;
    case Kind::processing:
        qCInfo(lc()).noquote() << QStringLiteral("Processing cancelled by user — %1 job(s)").arg(jobs_.size());
        // The queue has to be emptied before returnToIdle, which would otherwise see jobs and go
        // back to processing.
        cancelAllJobs();
        returnToIdle(true);
        return;
    case Kind::idle:
    case Kind::error:
    case Kind::prompt:
        return;
    }
}

// Decides what follows a closed prompt: remaining jobs bring back the processing state, and only
// an empty queue leads to idle and to a notice that was put off.
void RecordingOrchestrator::promptDismissed() {
    isShowingAccessibilityPrompt_ = false;
    setBlockingPrompt(false);
    if (!jobs_.empty()) {
        setState(RecordingState::processing());
        // The prompt had taken Esc for itself: it cancels the remaining jobs again.
        armKeyHandlers();
        return;
    }
    setState(RecordingState::idle());
    if (!deferredNotice_) return;
    // After the capsule has finished hiding the prompt, and only if nothing started meanwhile.
    runLater(this, [this] {
        if (state_.is(RecordingState::Kind::idle) && !currentFlow_ && jobs_.empty() && deferredNotice_) {
            const JobNotice notice = *deferredNotice_;
            // Cleared before presenting, so a notice put off while this one is being shown is not
            // wiped out afterwards.
            deferredNotice_.reset();
            presentNotice(notice);
        }
    });
}

void RecordingOrchestrator::hotkeyUnavailable() {
    // Processing, recording, typing and prompt all put the notice off. There is a single slot, so
    // it replaces a notice already waiting there.
    if (state_.is(RecordingState::Kind::idle) || state_.is(RecordingState::Kind::error)) {
        showAccessibilityPrompt();
        return;
    }
    // Whatever runs goes on; the prompt waits for the next fall to idle.
    deferredNotice_ = JobNotice::accessibility();
}

// Undoes hotkeyUnavailable in both forms: a notice still waiting is dropped and a prompt already
// on screen is closed. Notices of other kinds and other prompts are left alone.
void RecordingOrchestrator::hotkeyRecovered() {
    if (deferredNotice_ && deferredNotice_->kind == JobNotice::Kind::accessibility) deferredNotice_.reset();
    if (isShowingAccessibilityPrompt_ && state_.is(RecordingState::Kind::prompt)) panel_.dismiss(true);
}

// ---------------------------------------------------------------------------------------------
// Start gate

bool RecordingOrchestrator::onboardingCompleted() const { return readBool(defaults_, keys::onboardingCompleted); }

bool RecordingOrchestrator::startIsSuperseded() const {
    using Kind = RecordingState::Kind;
    // Processing is not in the list, because a start may run beside background jobs. Idle and
    // error mean that nothing has taken the place of the waiting start.
    return state_.is(Kind::recording) || state_.is(Kind::typing) || state_.is(Kind::prompt);
}

void RecordingOrchestrator::refuseForMicrophone() { setState(RecordingState::error(text("找不到可用的麥克風"))); }

bool RecordingOrchestrator::ensureSignedIn() {
    // A false result has already put the sign-in prompt on screen, so callers just return.
    if (account_.isAuthenticated()) return true;
    qCCritical(lc()) << "Not authenticated";
    showSignInPrompt();
    return false;
}

// Passes the gates in order: onboarding, required update, restored session, sign-in, microphone
// permission. When none of them needs a wait, beginRecording runs inside this call, which lets
// hotkeyDown see the new recording id as soon as the toggle returns. A start that has to wait goes
// through startDictationAsync, so the press does not own the recording that may follow.
void RecordingOrchestrator::startDictation(std::optional<MonoTime> hostTime) {
    if (!onboardingCompleted()) return;
    if (shell_.isUpdateRequired()) {
        showUpdatePrompt();
        return;
    }
    account_.refreshProfileIfStale();

    QPointer<RecordingOrchestrator> self(this);
    if (!account_.hasRestoredSession()) {
        // Repeated presses while the session is being restored must not queue several starts. The
        // flag falls when the waiting coroutine returns, whether or not it began a recording.
        if (isStartPendingRestore_) {
            qCInfo(lc()) << "Start already pending session restore — ignoring hotkey";
            return;
        }
        setStartPendingRestore(true);
        Job<>::start([self, hostTime](CancellationToken) -> QCoro::Task<void> {
            if (!self) co_return;
            co_await self->startDictationAsync(hostTime);
            if (self) self->setStartPendingRestore(false);
        });
        return;
    }

    if (!ensureSignedIn()) return;

    switch (shell_.microphoneAuthorization()) {
    // The permission question needs an answer from the user, so the rest of the start moves into a
    // job and the gates are passed again there.
    case MicrophoneAuthorization::notDetermined:
        Job<>::start([self, hostTime](CancellationToken) -> QCoro::Task<void> {
            if (self) co_await self->startDictationAsync(hostTime);
        });
        return;
    case MicrophoneAuthorization::authorized: {
        DictationFlowPtr flow = beginRecording(hostTime);
        // Its own task, so the hotkey handler returns at once; late results of it are dropped
        // by the flow's ended flag.
        Job<>::start([self, flow](CancellationToken) -> QCoro::Task<void> {
            if (!self) co_return;
            auto starting = self->startFlow(flow);
            co_await starting;
        });
        return;
    }
    case MicrophoneAuthorization::denied:
    case MicrophoneAuthorization::restricted:
        refuseForMicrophone();
        return;
    }
}

// The start for callers that can wait. What was checked before a co_await may have changed after
// it, so this object's existence, the state and the sign-in are tested again once the session is
// back.
QCoro::Task<void> RecordingOrchestrator::startDictationAsync(std::optional<MonoTime> hostTime) {
    QPointer<RecordingOrchestrator> self(this);
    if (!onboardingCompleted()) co_return;
    if (shell_.isUpdateRequired()) {
        showUpdatePrompt();
        co_return;
    }

    co_await account_.awaitRestoredSession();
    if (!self) co_return;
    // The user may have started something else while this start waited.
    if (startIsSuperseded()) {
        qCInfo(lc()) << "Start superseded while awaiting session restore — ignoring";
        co_return;
    }
    if (!ensureSignedIn()) co_return;

    switch (shell_.microphoneAuthorization()) {
    case MicrophoneAuthorization::authorized: {
        DictationFlowPtr flow = beginRecording(hostTime);
        auto starting = startFlow(flow);
        co_await starting;
        co_return;
    }
    case MicrophoneAuthorization::notDetermined: {
        // The question can stay open while the user does something else, so a granted permission
        // is followed by another check that no recording, typing or prompt has taken over.
        const bool granted = co_await shell_.requestMicrophoneAccess();
        if (!self) co_return;
        if (!granted) {
            refuseForMicrophone();
            co_return;
        }
        if (startIsSuperseded()) {
            qCInfo(lc()) << "Start superseded while awaiting microphone access — ignoring";
            co_return;
        }
        DictationFlowPtr flow = beginRecording(hostTime);
        auto starting = startFlow(flow);
        co_await starting;
        co_return;
    }
    case MicrophoneAuthorization::denied:
    case MicrophoneAuthorization::restricted:
        refuseForMicrophone();
        co_return;
    }
}

// Does the immediate part of a start; the capture itself begins in startFlow. currentFlow_ is set
// before the state, so a listener to the change already finds a recording id. The target is
// captured before the panel is updated, because that resolves the mode name shown. Key handlers
// come last, since bare mode keys are accepted only once the state is recording.
DictationFlowPtr RecordingOrchestrator::beginRecording(std::optional<MonoTime> hostTime) {
    audio_.prewarm();
    audio_.play(SoundEffect::recordingStart);

    // The flow is shared: the queue and coroutines still waiting for results may hold it after
    // currentFlow_ has moved on.
    auto flow = std::make_shared<DictationFlow>(nextFlowId_++);
    flow->triggerHostTime = hostTime;
    currentFlow_ = flow;

    setState(RecordingState::recording());
    captureTarget(flow, true);

    panel_.update(RecordingState::recording(), flow->modeName());
    panel_.showRecording();
    armKeyHandlers();
    return flow;
}

// ---------------------------------------------------------------------------------------------
// Flow start and target

void RecordingOrchestrator::captureTarget(const DictationFlowPtr& flow, bool readSelection) {
    // Notes which application the dictation is for, starts the slow reads of it and picks a mode
    // from what is known so far. Silent input passes false for readSelection, so typed text does
    // not become a rewrite of the selection.
    auto& viewModel = panel_.viewModel();
    if (viewModel.isRewriteTarget()) viewModel.setIsRewriteTarget(false);

    flow->activeApp = targetProbe_.currentActiveApp();
    // An empty job unless the probe below runs, so a flow without a matching front application
    // carries no focus reading.
    flow->startFocusTask = Job<FocusSnapshot>();

    // Probe only when the desktop's front application is the one just captured (and not this
    // program): otherwise the focus would be read from the wrong place.
    const auto front = targetProbe_.frontmostApplication();
    bool urlRequested = false;
    const QString capturedBundle = flow->activeApp ? flow->activeApp->bundleID : QString();
    if (front && front->processId != targetProbe_.ownProcessId() && front->bundleID == capturedBundle) {
        const qint64 pid = front->processId;
        TargetAppProbe* probe = &targetProbe_;
        HotkeyMonitorHooks* keys = &hotkeyMonitor_;
        Clock* clock = &clock_;
        // Both reads start once the hotkey's captured key is up.
        const Job<void> keysUp = Job<void>::start([keys, clock](CancellationToken token) -> QCoro::Task<void> {
            co_await capturedKeysUp(*keys, *clock, token);
        });
        // The job handle is copied into both reads, so they wait for the same key release instead
        // of each polling for it.
        flow->startFocusTask = Job<FocusSnapshot>::start([probe, pid, keysUp](CancellationToken) -> QCoro::Task<FocusSnapshot> {
            co_await keysUp;
            co_return co_await probe->captureFocus(pid, true);
        });
        // The page's address picks the mode and is wanted before the dictation ends; a
        // selection read can keep a busy browser's accessibility answering for seconds.
        resolveBrowserURL(flow);
        urlRequested = true;
        if (readSelection) {
            QPointer<RecordingOrchestrator> self(this);
            // Nobody waits for this read. Its result arrives through applyRewriteTarget, which
            // ignores it once the flow has ended.
            Job<>::start([self, probe, pid, flow, keysUp](CancellationToken) -> QCoro::Task<void> {
                co_await keysUp;
                const TargetSelection selection = co_await probe->readSelection(pid);
                if (self) self->applyRewriteTarget(selection, flow);
            });
        }
    }

    // A mode chosen by hand wins over any match. The match made here uses the address known so
    // far; applyBrowserURL resolves again when the page's address arrives.
    if (manualOverrideMode_) {
        flow->resolvedMode = ResolvedMode{*manualOverrideMode_, ModeMatchReason{}};
    } else if (modeSource_ && flow->activeApp) {
        flow->resolvedMode = modeSource_->resolve(flow->activeApp->bundleID, flow->activeApp->browserURL);
    } else {
        flow->resolvedMode.reset();
    }
    viewModel.setModeIsManualOverride(manualOverrideMode_.has_value());
    // Covers the case where the probe was skipped, so the address is asked for once per capture in
    // either case.
    if (!urlRequested) resolveBrowserURL(flow);
}

void RecordingOrchestrator::applyRewriteTarget(const TargetSelection& selection, const DictationFlowPtr& flow) {
    // The selection may arrive after the recording has stopped. It is still stored then, since the
    // queued job has not ended its flow; just the capsule's mark below is limited to the flow now
    // being recorded.
    if (selection.isNone() || flow->isEnded) return;
    flow->selection = selection;
    const QString bundle = flow->activeApp && !flow->activeApp->bundleID.isEmpty() ? flow->activeApp->bundleID
                                                                                  : QStringLiteral("?");
    qCInfo(lc()).noquote() << "Rewrite target:" << redacted(selection.describe().left(40)) << "| app:"
                           << redacted(bundle);
    if (flow == currentFlow_ && state_.is(RecordingState::Kind::recording)) {
        panel_.viewModel().setIsRewriteTarget(true);
        panel_.reposition();
    }
}

void RecordingOrchestrator::resolveBrowserURL(const DictationFlowPtr& flow) {
    // With an override in force the address could not change the mode, so it is not read;
    // clearManualOverride asks for it later.
    if (manualOverrideMode_ || !flow->activeApp) return;
    QPointer<RecordingOrchestrator> self(this);
    TargetAppProbe* probe = &targetProbe_;
    // A copy, because the flow's own value can be replaced while the address is being read.
    const TargetApp app = *flow->activeApp;
    Job<>::start([self, probe, flow, app](CancellationToken) -> QCoro::Task<void> {
        auto reading = probe->browserURL(app.bundleID);
        const std::optional<QString> url = co_await reading;
        if (!url || !self) co_return;
        TargetApp withURL = app;
        withURL.browserURL = *url;
        self->applyBrowserURL(withURL, flow);
    });
}

void RecordingOrchestrator::applyBrowserURL(const TargetApp& app, const DictationFlowPtr& flow) {
    // Checked again although resolveBrowserURL already did, because the user can pick a mode by
    // hand or end the flow while the read is running.
    if (flow->isEnded || manualOverrideMode_) return;
    flow->activeApp = app;
    if (!modeSource_) return;
    flow->resolvedMode = modeSource_->resolve(app.bundleID, app.browserURL);
    // A queued flow still gets its better matching mode above, but the capsule now shows a newer
    // flow or plain progress and must not take over this name.
    if (flow == currentFlow_ && (state_.is(RecordingState::Kind::recording) || state_.is(RecordingState::Kind::typing))) {
        panel_.viewModel().setModeName(flow->modeName());
        panel_.reposition();
    }
}

// Opens the capture with the time of the press, when one is known, and then does the slower work.
// The start times are set right after startCapture, and stopRecording measures the length from
// them. Reading the screen text comes last, so a slow recognition delays nothing else in the
// start.
QCoro::Task<void> RecordingOrchestrator::startFlow(DictationFlowPtr flow) {
    recorder_.startCapture(flow->triggerHostTime);
    flow->recordingStartTime = clock_.wallNow();
    flow->recordingStartMonoTime = clock_.monotonicNow();

    // Opens a connection to the service while the user speaks; nothing waits for it.
    ServiceAccount* account = &account_;
    Job<>::start([account](CancellationToken) -> QCoro::Task<void> { co_await account->warmUpDictate(); });

    audio_.applySystemVolumeMode();
    qCInfo(lc()) << "Recording started";

    if (flow->activeApp) {
        const TargetApp& app = *flow->activeApp;
        targetProbe_.recordScreenTextUsage(app.bundleID, app.displayName);
        // Which application and page the user dictates into is private.
        if (app.browserURL) {
            qCInfo(lc()).noquote() << "Active app —" << redacted(app.displayName) << "| bundleID:"
                                   << redacted(app.bundleID) << "| browserURL:" << redacted(*app.browserURL);
        } else {
            qCInfo(lc()).noquote() << "Active app —" << redacted(app.displayName) << "| bundleID:"
                                   << redacted(app.bundleID) << "| browserURL: nil";
        }
        if (flow->resolvedMode) {
            qCInfo(lc()).noquote().nospace() << "Mode resolved: " << flow->resolvedMode->mode.name << " (reason: "
                                             << redacted(flow->resolvedMode->matchReason.describe()) << ")";
        }
    } else {
        qCCritical(lc()) << "Active app detection failed — no frontmost app found";
    }

    auto capturing = captureScreenContext(flow);
    co_await capturing;
}

// Stores the recognised window text on the flow. Stopping the recording does not end the flow, so
// a text that arrives while its job is still running is kept. Without an active application the
// stored value is empty.
QCoro::Task<void> RecordingOrchestrator::captureScreenContext(DictationFlowPtr flow, CancellationToken token) {
    QPointer<RecordingOrchestrator> self(this);
    if (!readBool(defaults_, keys::screenContextEnabled)) {
        qCInfo(lc()).noquote() << "Screen context disabled | App:" << redacted(appNameOrUnknown(*flow));
        co_return;
    }
    qCInfo(lc()) << "Screen context enabled, capturing OCR...";

    std::optional<QString> recognised;
    if (flow->activeApp) {
        TargetAppProbe* probe = &targetProbe_;
        // Named: g++ 12 destroys a by-value argument of `co_await f(copy)` twice, which
        // here would release the application's names under the flow.
        auto reading = probe->captureScreenText(*flow->activeApp);
        recognised = co_await reading;
    }
    if (!self) co_return;
    // The token covers a silent input that was submitted meanwhile, whose flow is still live;
    // isEnded covers a flow that was dropped or has finished.
    if (token.isCancelled() || flow->isEnded) {
        qCInfo(lc()) << "Screen context discarded — flow ended before OCR finished";
        co_return;
    }
    flow->screenContext = recognised;
    // Logs the length and not the text, which can hold anything the user had on screen.
    const QString size = recognised ? QStringLiteral("%1 chars").arg(recognised->size()) : QStringLiteral("nil");
    qCInfo(lc()).noquote() << "Screen context:" << size << "| App:" << redacted(appNameOrUnknown(*flow));
}

void RecordingOrchestrator::recordStartLatency(const DictationFlowPtr& flow) {
    const auto latency = recorder_.computeStartLatency();
    if (!latency) return;
    flow->startLatency = latency;
    qCInfo(latencyLog()).noquote() << QStringLiteral("headGapMs=%1 keyToDrainMs=%2 uiPathMs=%3 preRollMs=%4 cold=%5")
                                          .arg(latency->headGapMs)
                                          .arg(latency->keyToDrainMs)
                                          .arg(latency->uiPathMs)
                                          .arg(latency->preRollMs)
                                          .arg(latency->coldStart ? QStringLiteral("true") : QStringLiteral("false"));
}

// ---------------------------------------------------------------------------------------------
// Jobs

void RecordingOrchestrator::updateJobCount() {
    panel_.viewModel().setBackgroundJobCount(static_cast<int>(jobs_.size()));
}

// Chains the jobs without serialising their work. With A, B and C queued, all three may work at
// the same time, but B finishes only after A, and C only after B, so awaiting C covers them all.
void RecordingOrchestrator::enqueueFlow(DictationFlowPtr flow, JobWork work) {
    // Read before the push below, after which the last entry would be this flow itself and the job
    // would wait for its own end.
    Job<> predecessor = jobs_.empty() ? Job<>() : jobs_.back()->task;
    flow->predecessor = predecessor;
    currentFlow_.reset();
    // In the queue before the job starts, because work that completes at once calls endFlow, which
    // has to find the flow there to remove it.
    jobs_.push_back(flow);
    updateJobCount();

    Job<> job = Job<>::start([work = std::move(work), predecessor](CancellationToken token) -> QCoro::Task<void> {
        co_await work(token);
        // Ending only after the predecessor makes awaiting this job await every earlier one.
        if (predecessor.isValid()) co_await predecessor;
    });
    // A job whose work finished at once has already ended its flow.
    if (!flow->isEnded) flow->task = job;
}

// Called before an insertion: waits for the previous job to end, then for the rest of the spacing
// since the last insertion. It returns early on cancellation without reporting it, so the caller
// has to look at its token.
QCoro::Task<void> RecordingOrchestrator::waitForTurn(DictationFlowPtr flow, CancellationToken token) {
    QPointer<RecordingOrchestrator> self(this);
    if (flow->predecessor.isValid()) {
        Job<> predecessor = flow->predecessor;
        co_await predecessor;
        if (!self) co_return;
        // Lets go of the finished job; a second call for the same flow then has no predecessor to
        // wait for.
        flow->predecessor = Job<>();
    }
    if (token.isCancelled() || !lastInsertAt_) co_return;

    // On the monotonic clock, and never longer than the spacing itself: a wall clock set back
    // must not hold the text back.
    const Duration sinceLast = clock_.monotonicNow() - *lastInsertAt_;
    // If 0.4 of the spacing has passed, 0.6 of it is still waited. If more than the whole spacing
    // has passed, the difference is negative and the clamp makes it zero.
    const Duration wait = std::clamp(insertionSpacing - sinceLast, Duration::zero(), insertionSpacing);
    if (wait > Duration::zero()) co_await sleepFor(clock_, wait, token);
}

QCoro::Task<void> RecordingOrchestrator::finishInFlight() {
    // The last job ends only after every earlier one.
    if (jobs_.empty()) co_return;
    // A copy of the handle, because jobs_ can change during the wait. Jobs queued after this point
    // are not waited for.
    const Job<> last = jobs_.back()->task;
    if (last.isValid() && !last.isFinished()) co_await last;
}

void RecordingOrchestrator::noteInsertion() {
    // Has two readers: waitForTurn measures the spacing from the time, and submitSilentInput
    // compares the count to learn whether its job pasted.
    lastInsertAt_ = clock_.monotonicNow();
    ++insertionCount_;
}

QCoro::Task<void> RecordingOrchestrator::submitAfterInsert(DictationFlowPtr flow, QString insertedText,
                                                           std::optional<FrontApplication> frontApp,
                                                           QDateTime insertedAt, bool isRewrite,
                                                           CancellationToken token) {
    // A rewrite, an empty insertion, a cancelled job or a missing submitter sends no Return, and
    // so does a flow for which none was asked. The request is left untouched in these cases.
    if (!flow || !flow->submit || isRewrite || insertedText.isEmpty() || token.isCancelled() || !submitter_) co_return;
    // Acted on once: a press after this point has nothing left to ask for.
    const SubmitRequest request = std::exchange(flow->submit, std::nullopt).value();

    // The paste moment on the monotonic clock, which the landing wait counts from.
    const qint64 sinceInsert = insertedAt.isValid() ? std::max<qint64>(0, insertedAt.msecsTo(clock_.wallNow())) : 0;
    // Carries a wall-clock time over to the monotonic clock: a paste 120 ms ago becomes the
    // monotonic now minus 120 ms. A wall clock set back since the paste would give a negative age,
    // which counts as zero, so the paste is taken as having just happened.
    const MonoTime pastedAt{clock_.monotonicNow().sinceOrigin - std::chrono::milliseconds(sinceInsert)};

    QPointer<RecordingOrchestrator> self(this);
    auto submitting =
        submitter_->submit(insertedText, frontApp, request.command, request.anchor, pastedAt, token);
    const QString outcome = co_await std::move(submitting);
    if (!self) co_return;
    qCInfo(lc()).noquote() << QStringLiteral("Submit after insert: %1").arg(outcome);
}

// Missing levels ask for no notice, and neither does a ratio exactly at the limit.
void RecordingOrchestrator::finishFlow(const DictationFlowPtr&, const std::optional<AudioLevelStats>& levels,
                                       const CancellationToken& token) {
    // A ratio that is not a number compares false and leaves no notice.
    if (levels && levels->snrDb < lowVolumeSnrDb) deferNotice(JobNotice::lowVolume(), token);
    qCInfo(lc()) << "Flow complete";
}

// The one exit for queued flows. The flag is set first, so readers still under way drop their
// results. A flow that cancelAllJobs has already removed is simply not found by the erase, but its
// end is still announced.
void RecordingOrchestrator::endFlow(const DictationFlowPtr& flow) {
    flow->isEnded = true;
    flow->task = Job<>();
    flow->predecessor = Job<>();
    jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), flow), jobs_.end());
    updateJobCount();
    emit flowEnded(flow->id);

    // Tested after the signal, because a listener may have started something. The capsule goes
    // idle only when no job and no current flow is left; a recording made beside the last job
    // keeps its own display.
    if (!jobs_.empty()) return;
    if (currentFlow_) return;
    // The capsule's own state is checked as well, so a capsule still showing progress is cleared
    // even if state_ has moved on.
    if (state_.is(RecordingState::Kind::processing) ||
        panel_.viewModel().state().is(RecordingState::Kind::processing)) {
        returnToIdle(true);
    }
}

void RecordingOrchestrator::resetCurrentFlow() {
    // Works with or without a current flow, and repeating it does no harm to the queue: a flow
    // passed to enqueueFlow is no longer currentFlow_, so its job is not ended here.
    setBlockingPrompt(false);
    panel_.viewModel().setIsRewriteTarget(false);
    audio_.restoreSystemVolume();
    if (currentFlow_) {
        currentFlow_->screenContextTask.cancel();
        currentFlow_->screenContextTask = Job<>();
        // Marked before the pointer is dropped, since coroutines that still hold the flow look at
        // this flag before they write to it or show anything.
        currentFlow_->isEnded = true;
        currentFlow_.reset();
    }
    disarmKeyHandlers();
}

// Ends the current flow and then chooses among three outcomes: remaining jobs keep the capsule in
// processing, a waiting notice is presented, and only without either does the capsule go away. The
// animated flag matters in the last case alone.
void RecordingOrchestrator::returnToIdle(bool animated) {
    resetCurrentFlow();
    if (!jobs_.empty()) {
        // Set before armKeyHandlers, which reads the state: in processing, bare digits and A must
        // stay with the application the user types in.
        setState(RecordingState::processing());
        panel_.update(RecordingState::processing(), std::nullopt);
        // Esc still cancels the remaining jobs and the capsule follows the front window.
        armKeyHandlers();
        return;
    }
    if (deferredNotice_) {
        const JobNotice notice = *deferredNotice_;
        deferredNotice_.reset();
        presentNotice(notice);
        return;
    }
    setState(RecordingState::idle());
    panel_.dismiss(animated);
}

void RecordingOrchestrator::cancelAllJobs() {
    for (const auto& flow : jobs_) {
        // Marked before the cancel, so code that resumes because of it already finds the flow
        // ended.
        flow->isEnded = true;
        flow->task.cancel();
    }
    jobs_.clear();
    updateJobCount();
    // The accessibility notice is about the hotkey and stays valid after a cancel; notices of
    // other kinds belong to the jobs being dropped.
    if (deferredNotice_ && deferredNotice_->kind != JobNotice::Kind::accessibility) deferredNotice_.reset();
}

// ---------------------------------------------------------------------------------------------
// Key handlers

void RecordingOrchestrator::armKeyHandlers() {
    // May be called again while handlers are in place, as when a recording falls back to the
    // remaining jobs: each setter replaces the handler before it. disarmKeyHandlers is the
    // counterpart.
    QPointer<RecordingOrchestrator> self(this);
    if (hotkeyMonitor_.isRunning()) {
        hotkeyMonitor_.setOnEscPressed([self] {
            if (self) self->cancelDictation();
        });
        // Without a submitter nobody could act on Return later, so the key is not taken at all.
        if (submitter_) {
            hotkeyMonitor_.setOnEnterPressed(
                [self](bool command) { return self ? self->handleEnterDuringDictation(command) : false; });
        }
    }
    registerModeSwitchHotkeys();
    focusTracker_.setOnFocusChange([self] {
        if (!self) return;
        IndicatorPanel& panel = self->panel_;
        // Focus changes can come in bursts; those that arrive while a screen query is still
        // running are dropped instead of queueing more queries.
        if (panel.followQueryInFlight()) return;
        panel.setFollowQueryInFlight(true);
        panel.followActiveScreen();
    });
    focusTracker_.start();
}

void RecordingOrchestrator::disarmKeyHandlers() {
    // Empty functions take the handlers away, so Esc and Return no longer reach the dictation. The
    // Return handler is cleared even if none was set.
    hotkeyMonitor_.setOnEscPressed({});
    hotkeyMonitor_.setOnEnterPressed({});
    unregisterModeSwitchHotkeys();
    focusTracker_.stop();
    focusTracker_.setOnFocusChange({});
}

// ---------------------------------------------------------------------------------------------
// Return during a dictation

SubmitRequest RecordingOrchestrator::makeSubmitRequest(bool command) {
    SubmitRequest request;
    request.command = command;
    // The anchor is made at the moment of the key press and kept in the request until
    // submitAfterInsert passes it on.
    if (submitter_) request.anchor = submitter_->makeAnchor();
    return request;
}

// Returns true when the press was turned into a submit request and false when the dictation has no
// use for it. A second press before the insertion replaces the first request.
bool RecordingOrchestrator::handleEnterDuringDictation(bool command) {
    using Kind = RecordingState::Kind;
    // A silent input's job never takes the request: its text was typed, not meant for Return.
    DictationFlowPtr newestJob;
    // Searches from the newest end. With a typing job followed by a dictation, the dictation is
    // chosen; with a typing job alone, nothing is found and the press is not taken.
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
        if (!(*it)->isTyping) {
            newestJob = *it;
            break;
        }
    }

    switch (state_.kind) {
    case Kind::idle:
    case Kind::typing:
    case Kind::error:
    case Kind::prompt:
        return false;
    case Kind::recording: {
        if (!currentFlow_) return false;
        DictationFlowPtr flow = currentFlow_;
        // Stored on the flow before the stop is queued, so the request travels with the flow into
        // its job.
        flow->submit = makeSubmitRequest(command);
        qCInfo(lc()) << "Enter during recording — stop, submit after insert";
        // After the key event has been answered: the tap must not wait for the stop.
        QPointer<RecordingOrchestrator> self(this);
        runLater(this, [self, flow] {
            // By the time this runs the hotkey may have stopped this recording or begun another,
            // so both the flow and the state have to match still.
            if (self && self->currentFlow_ == flow && self->state_.is(Kind::recording)) self->stopRecording();
        });
        return true;
    }
    case Kind::processing:
        if (!newestJob) return false;
        newestJob->submit = makeSubmitRequest(command);
        qCInfo(lc()) << "Enter during processing — submit after insert";
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Silent input

void RecordingOrchestrator::silentInputHotkey() {
    using Kind = RecordingState::Kind;
    // A second press leaves typing again without sending anything. Unlike the dictation hotkey,
    // this one does not start beside running jobs.
    switch (state_.kind) {
    case Kind::idle:
    case Kind::error:
        startSilentInput();
        return;
    case Kind::typing:
        qCInfo(lc()) << "Silent input hotkey — cancelling typing";
        returnToIdle(true);
        return;
    case Kind::recording:
    case Kind::processing:
    case Kind::prompt:
        qCInfo(lc()).noquote() << QStringLiteral("Silent input hotkey ignored — busy (%1)").arg(statusText());
        return;
    }
}

void RecordingOrchestrator::startSilentInput() {
    using Kind = RecordingState::Kind;
    if (!onboardingCompleted()) return;
    // The state is examined here as well as in silentInputHotkey, because this method calls itself
    // again after waiting for the session, when the state may be a different one.
    switch (state_.kind) {
    case Kind::idle:
    case Kind::error:
        break;
    case Kind::typing:
        qCInfo(lc()) << "Silent input already active";
        return;
    case Kind::recording:
    case Kind::processing:
    case Kind::prompt:
        qCInfo(lc()).noquote() << QStringLiteral("Silent input ignored — busy (%1)").arg(statusText());
        return;
    }
    // A silent input never runs beside another dictation's job.
    if (!jobs_.empty()) {
        qCInfo(lc()).noquote()
            << QStringLiteral("Silent input ignored — %1 background job(s) pending").arg(jobs_.size());
        return;
    }
    if (shell_.isUpdateRequired()) {
        showUpdatePrompt();
        return;
    }
    account_.refreshProfileIfStale();
    if (!account_.hasRestoredSession()) {
        // Every check runs again once the stored session is back.
        QPointer<RecordingOrchestrator> self(this);
        ServiceAccount* account = &account_;
        Job<>::start([self, account](CancellationToken) -> QCoro::Task<void> {
            co_await account->awaitRestoredSession();
            if (self) self->startSilentInput();
        });
        return;
    }
    if (!ensureSignedIn()) return;
    beginSilentInput();
}

// The counterpart of beginRecording without sound or microphone. The state is set before the
// handlers are armed, so registerModeSwitchHotkeys sees typing and leaves bare digits and A to the
// text field.
void RecordingOrchestrator::beginSilentInput() {
    auto flow = std::make_shared<DictationFlow>(nextFlowId_++);
    flow->isTyping = true;
    currentFlow_ = flow;
    setState(RecordingState::typing());
    // Before the typing panel is shown, so the target is read before the panel takes the keyboard.
    captureTarget(flow, false);
    panel_.showTyping(flow->modeName());
    armKeyHandlers();

    const QString mode = flow->modeName().value_or(QStringLiteral("none"));
    if (flow->activeApp) {
        qCInfo(lc()).noquote() << "Silent input started — target:" << redacted(flow->activeApp->displayName)
                               << QStringLiteral("| mode: %1").arg(mode);
    } else {
        qCInfo(lc()).noquote() << QStringLiteral("Silent input started — target: unknown | mode: %1").arg(mode);
    }

    QPointer<RecordingOrchestrator> self(this);
    // Kept on the flow, unlike the capture of a recording, so that submitting or leaving the
    // typing can cancel it.
    flow->screenContextTask = Job<>::start([self, flow](CancellationToken token) -> QCoro::Task<void> {
        if (!self) co_return;
        auto capture = self->captureScreenContext(flow, token);
        co_await std::move(capture);
    });
}

void RecordingOrchestrator::handleTypingSubmit() {
    if (!state_.is(RecordingState::Kind::typing) || !currentFlow_) return;
    const DictationFlowPtr flow = currentFlow_;
    const QString text = panel_.viewModel().typingText().trimmed();
    // Text made of blanks alone is empty after trimming: the capsule shakes and typing goes on
    // with the flow untouched.
    if (text.isEmpty()) {
        panel_.shake();
        return;
    }

    setState(RecordingState::processing());
    panel_.update(RecordingState::processing(), flow->modeName());
    // The text goes to the application in front, which must have the keyboard back first.
    panel_.releaseKeyboard();

    // A window text not recognised by now is not waited for.
    flow->screenContextTask.cancel();
    flow->screenContextTask = Job<>();
    // Taken as it stands now, so it is empty if recognition was still running; the cancelled
    // capture does not fill it in later.
    const std::optional<QString> screenContext = flow->screenContext;

    QPointer<RecordingOrchestrator> self(this);
    enqueueFlow(flow, [self, flow, text, screenContext](CancellationToken token) -> QCoro::Task<void> {
        if (!self) co_return;
        auto job = self->submitSilentInput(flow, text, screenContext, token);
        co_await std::move(job);
    });
}

// Catches what the processing throws, so endFlow is reached on failure as on success; only the
// destruction of the orchestrator skips it.
QCoro::Task<void> RecordingOrchestrator::submitSilentInput(DictationFlowPtr flow, QString text,
                                                           std::optional<QString> screenContext,
                                                           CancellationToken token) {
    QPointer<RecordingOrchestrator> self(this);
    // Nothing else inserts meanwhile (a silent input starts only with no job queued, and a
    // later job waits for this one), so a new insertion is this job's paste.
    const quint64 insertionsBefore = insertionCount_;
    try {
        auto work = processor_.processTypedText(*this, flow, text, screenContext, token);
        co_await std::move(work);
    } catch (const std::exception& e) {
        qCWarning(lc()) << "Silent input job failed:" << e.what();
    } catch (...) {
        qCWarning(lc()) << "Silent input job failed";
    }
    if (!self) co_return;
    if (insertionCount_ != insertionsBefore && !token.isCancelled()) qCInfo(lc()) << "Flow complete";
    endFlow(flow);
}

// ---------------------------------------------------------------------------------------------
// Modes chosen by hand

void RecordingOrchestrator::applyManualOverride(const ModeSnapshot& mode) {
    // The choice holds until clearManualOverride, so captureTarget applies it to later flows too.
    // The current flow changes at once, while jobs already queued keep the mode they have.
    panel_.closeModeMenu();
    setManualOverrideMode(mode);
    if (currentFlow_) currentFlow_->resolvedMode = ResolvedMode{mode, ModeMatchReason{}};

    auto& viewModel = panel_.viewModel();
    viewModel.setModeIsManualOverride(true);
    viewModel.setModeName(mode.name);
    // Shown even with the label setting off, for the label's usual time.
    const QVariant setting = defaults_.value(QString::fromLatin1(keys::showIndicatorModeLabel));
    // A setting that is missing or not a boolean counts as true and the label stays; a stored
    // false still shows it, but for 2.5 seconds.
    const bool persistent = setting.typeId() == QMetaType::Bool ? setting.toBool() : true;
    viewModel.showModeLabel(persistent);
    panel_.reposition();
    qCInfo(lc()).noquote() << QStringLiteral("Manual mode override applied: %1").arg(mode.name);
}

void RecordingOrchestrator::clearManualOverride() {
    panel_.closeModeMenu();
    // Has to come before the rest: resolveBrowserURL and applyBrowserURL both return early while
    // an override is set.
    setManualOverrideMode(std::nullopt);
    auto& viewModel = panel_.viewModel();
    const DictationFlowPtr flow = currentFlow_;
    // Only a flow still being recorded or typed is matched again; queued jobs keep the mode they
    // were given.
    if (flow && (state_.is(RecordingState::Kind::recording) || state_.is(RecordingState::Kind::typing))) {
        if (modeSource_ && flow->activeApp) {
            flow->resolvedMode = modeSource_->resolve(flow->activeApp->bundleID, flow->activeApp->browserURL);
        } else {
            flow->resolvedMode.reset();
        }
        viewModel.setModeName(flow->modeName());
        panel_.reposition();
        // The page's address was not read while the override held; a site binding may still apply.
        if (flow->activeApp && !flow->activeApp->browserURL) resolveBrowserURL(flow);
    }
    viewModel.setModeIsManualOverride(false);
    qCInfo(lc()) << "Manual mode override cleared, back to auto-resolve";
}

// Fixes the order that both the mode menu and the digit keys use. Sort orders 2 for B, 1 for C and
// 1 for A give A, C, B, so digit 2 picks C. Disabled modes are removed first and take up no digit.
std::vector<ModeSnapshot> RecordingOrchestrator::enabledModes() const {
    if (!modeSource_) return {};
    std::vector<ListedMode> listed = modeSource_->allModes();
    listed.erase(std::remove_if(listed.begin(), listed.end(), [](const ListedMode& m) { return !m.isEnabled; }),
                 listed.end());
    // Equal sort orders fall back to the name, so the digits stay put from one call to the next.
    std::stable_sort(listed.begin(), listed.end(), [](const ListedMode& a, const ListedMode& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.mode.name != b.mode.name) return a.mode.name < b.mode.name;
        // The last tie-break, for modes that share both sort order and name.
        return a.mode.id < b.mode.id;
    });
    std::vector<ModeSnapshot> modes;
    modes.reserve(listed.size());
    for (auto& m : listed) modes.push_back(std::move(m.mode));
    return modes;
}

void RecordingOrchestrator::selectModeByIndex(int index) {
    if (!modeSource_) return;
    const std::vector<ModeSnapshot> modes = enabledModes();
    // The index counts from 1. With three enabled modes, 3 picks the last element at position 2,
    // while 0 and 4 are logged and ignored.
    if (index < 1 || index > static_cast<int>(modes.size())) {
        qCInfo(lc()).noquote() << QStringLiteral("Mode hotkey index %1 out of range (only %2 enabled modes)")
                                      .arg(index)
                                      .arg(modes.size());
        return;
    }
    const ModeSnapshot& mode = modes[static_cast<size_t>(index - 1)];
    qCInfo(lc()).noquote() << QStringLiteral("Mode hotkey: index %1 → %2").arg(index).arg(mode.name);
    applyManualOverride(mode);
}

RecordingOrchestrator::ModeSwitchModifier RecordingOrchestrator::readModeSwitchModifier() const {
    // Two cases have to be kept apart: no mask at all switches the mode keys off, while an empty
    // mask means bare digits and A without a modifier.
    const std::optional<ModifierFlags> mask = modeSwitchModifierOf(readText(defaults_, keys::modeSwitchModifier));
    if (!mask) return {modifiers::none, true};
    return {*mask, false};
}

// Each refusal for the modifier or the state also unregisters, because keys armed in an earlier
// state, such as recording, could still be active. Keys with a modifier do not depend on the state
// and stay usable while jobs are processing.
void RecordingOrchestrator::registerModeSwitchHotkeys() {
    const ModeSwitchModifier modifier = readModeSwitchModifier();
    if (modifier.disabled) {
        unregisterModeSwitchHotkeys();
        return;
    }
    if (modifier.mask.empty()) {
        // Bare digits and A are everyday typing: taken only while the user is speaking.
        if (state_.is(RecordingState::Kind::typing)) {
            qCInfo(lc()) << "Mode switch hotkey not enabled during silent input (modifier = none would swallow A / 1-9)";
            unregisterModeSwitchHotkeys();
            return;
        }
        if (!state_.is(RecordingState::Kind::recording)) {
            qCInfo(lc()) << "Mode switch hotkey not enabled while processing (modifier = none would swallow A / 1-9)";
            unregisterModeSwitchHotkeys();
            return;
        }
    }
    if (!hotkeyMonitor_.isRunning()) return;

    QPointer<RecordingOrchestrator> self(this);
    hotkeyMonitor_.setModeSwitch(modifier.mask, true);
    // The monitor already calls these on a later turn of the main loop.
    hotkeyMonitor_.setOnModeIndexPressed([self](int digit) {
        if (self) self->selectModeByIndex(digit);
    });
    hotkeyMonitor_.setOnAutoModePressed([self] {
        if (self) self->clearManualOverride();
    });
    // Tells stopRecording whether it has to give the keys back at once; combinations with a
    // modifier may stay armed.
    bareModeKeysArmed_ = modifier.mask.empty();
}

void RecordingOrchestrator::unregisterModeSwitchHotkeys() {
    bareModeKeysArmed_ = false;
    hotkeyMonitor_.setModeSwitch(modifiers::none, false);
    hotkeyMonitor_.setOnModeIndexPressed({});
    hotkeyMonitor_.setOnAutoModePressed({});
}

void RecordingOrchestrator::handleMicrophoneChange() {
    // The name matters only while the capsule shows a recording; a change at another time is
    // ignored here.
    if (!microphones_ || !state_.is(RecordingState::Kind::recording)) return;
    QPointer<RecordingOrchestrator> self(this);
    MicrophoneSource* microphones = microphones_;
    Job<>::start([self, microphones](CancellationToken) -> QCoro::Task<void> {
        auto reading = microphones->currentMicrophone();
        const MicrophoneInfo info = co_await std::move(reading);
        // The device is read asynchronously, so the recording may have ended in the meantime, and
        // the label must not appear over another state.
        if (!self || !self->state_.is(RecordingState::Kind::recording)) co_return;
        auto& viewModel = self->panel_.viewModel();
        const std::optional<QString> shown = viewModel.microphoneName();
        // Only the name is compared: a device event that leaves the current microphone's name as
        // it was shows no label.
        if (shown == info.name) co_return;
        viewModel.setMicrophoneName(info.name);
        viewModel.setIsBluetoothMicrophone(info.isBluetooth);
        // Shown even with the label setting off, for the label's usual time.
        viewModel.showMicLabel(readBool(self->defaults_, keys::showIndicatorMicLabel));
        qCInfo(lc()).noquote() << QStringLiteral("Mic device changed: %1 → %2")
                                      .arg(shown.value_or(QStringLiteral("nil")), info.name);
    });
}

}  // namespace murvo
