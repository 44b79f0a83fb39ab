/*
 * Lets the dictation pipeline run without microphone, desktop or network, under full control of
 * the test. Each fake answers from public fields the test sets and records the calls it gets;
 * PipelineHarness owns them all and hands the orchestrator pointers to them. A hotkey press opens
 * the fake recorder and queries the target probe; the stop passes the audio through encoding to
 * FakeProcessor, which works for a set time, waits for its turn, notes an insertion and calls back
 * for the Return step that ends in FakeAutoSubmitter. Time moves only through the shared
 * FakeClock, so answers with a delay need advance().
 */
#pragma once

// Fakes of everything the orchestrator talks to, and a harness that wires them to one
// orchestrator on a virtual clock.

#include "pipeline/RecordingIndicatorViewModel.h"
#include "pipeline/RecordingOrchestrator.h"
#include "platform/MainQueue.h"
#include "platform/Sleep.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace murvo::test {

// A one-shot event that coroutines can wait for; open() resumes every waiter at once.
class Gate {
public:
    bool isOpen() const { return open_; }
    void open() {
        open_ = true;
        // The list is emptied before anything is resumed, so a second open() cannot resume a
        // handle that has already run on. The flag is set earlier still: a resumed coroutine that
        // waits again passes straight through.
        auto waiting = std::move(waiters_);
        for (auto handle : waiting) handle.resume();
    }
    // The awaiter refers back to the gate, so the gate must outlive every coroutine waiting on it.
    // There is no way to close a gate: after open(), await_ready() is true and later waits do not
    // suspend.
    auto operator co_await() {
        struct Awaiter {
            Gate& gate;
            bool await_ready() const noexcept { return gate.open_; }
            void await_suspend(std::coroutine_handle<> handle) { gate.waiters_.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    bool open_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

// Captures are modelled by the `open` flag alone; no audio exists, and CapturedAudio stays empty.
// Tests read the triggers and counters and set `yieldsNoAudio`, `encodeTime` and `latency` for the
// case they need.
class FakeRecorder : public DictationRecorder {
public:
    explicit FakeRecorder(Clock& clock) : clock_(clock) {}
    void startCapture(std::optional<MonoTime> trigger) override {
        triggers.push_back(trigger);
        open = true;
    }
    std::optional<CapturedAudio> stopCapture() override {
        // Counted even when no capture is open, so stopCount reveals a superfluous stop; such a
        // stop gives no audio.
        ++stopCount;
        const bool wasOpen = open;
        open = false;
        if (!wasOpen || yieldsNoAudio) return std::nullopt;
        return CapturedAudio{};
    }
    // Empty once the capture is closed, which obliges the caller to ask before stopCapture().
    std::optional<CaptureStartLatency> computeStartLatency() override { return open ? latency : std::nullopt; }
    QCoro::Task<AudioEncodeOutcome> encodeRecording(CapturedAudio) override {
        ++encodeCount;
        // With the default of zero the encoding finishes without suspending, so a job's time is
        // its work time alone.
        if (encodeTime > Duration::zero()) co_await sleepFor(clock_, encodeTime);
        co_return AudioEncodeOutcome::success(AudioRecordingResult{});
    }

    std::vector<std::optional<MonoTime>> triggers;
    bool open = false;
    bool yieldsNoAudio = false;
    int stopCount = 0;
    int encodeCount = 0;
    Duration encodeTime{};
    std::optional<CaptureStartLatency> latency;

private:
    Clock& clock_;
};

// Sounds, volume changes and prewarming go into one list, so a test can check their order against
// each other as well as how often each came.
class FakeAudioControls : public AudioControls {
public:
    void prewarm() override { events << "prewarm"; }
    void releaseUnusedPrewarm() override { events << "releasePrewarm"; }
    // Reading takes the peak: a level of 0.8 is returned once and the next read gives 0 until the
    // test sets another.
    float takePeakLevel() override { return std::exchange(peak, 0.0f); }
    bool inputIsBluetooth() const override { return bluetooth; }
    void play(SoundEffect effect) override {
        switch (effect) {
        case SoundEffect::recordingStart:
            events << "sound:start";
            break;
        case SoundEffect::recordingStop:
            events << "sound:stop";
            break;
        case SoundEffect::error:
            events << "sound:error";
            break;
        }
    }
    void applySystemVolumeMode() override { events << "volume:lower"; }
    void restoreSystemVolume() override { events << "volume:restore"; }

    // Counts entries equal to the whole string, so "sound:start" has to be written out in full.
    int count(const QString& event) const { return static_cast<int>(events.count(event)); }

    QStringList events;
    bool bluetooth = false;
    float peak = 0.0f;
};

class FakeAccount : public ServiceAccount {
public:
    bool isAuthenticated() const override { return authenticated; }
    // The same gate answers this question and holds awaitRestoredSession(), so the two cannot
    // disagree. The harness opens it in its constructor.
    bool hasRestoredSession() const override { return restore.isOpen(); }
    QCoro::Task<void> awaitRestoredSession() override { co_await restore; }
    void refreshProfileIfStale() override { ++profileRefreshes; }
    void signIn(bool force) override { signIns.push_back(force); }
    QCoro::Task<void> warmUpDictate() override {
        ++warmUps;
        co_return;
    }

    bool authenticated = true;
    Gate restore;
    int profileRefreshes = 0;
    int warmUps = 0;
    std::vector<bool> signIns;
};

class FakeShell : public ShellServices {
public:
    bool isUpdateRequired() const override { return updateRequired; }
    bool isReadyToInstall() const override { return readyToInstall; }
    void installAndRelaunch(bool userInitiated) override { installs.push_back(userInitiated); }
    void triggerBackgroundCheck() override { ++backgroundChecks; }
    void showMainWindow() override { ++mainWindowShows; }
    MicrophoneAuthorization microphoneAuthorization() const override { return microphone; }
    // Stays pending until the test opens microphoneAnswer. grantMicrophone is read after that, so
    // it may be chosen while the request waits, and the authorization changes together with the
    // answer.
    QCoro::Task<bool> requestMicrophoneAccess() override {
        ++microphoneRequests;
        co_await microphoneAnswer;
        microphone = grantMicrophone ? MicrophoneAuthorization::authorized : MicrophoneAuthorization::denied;
        co_return grantMicrophone;
    }
    void showAccessibilityTrustPrompt() override { ++accessibilityTrustPrompts; }
    bool canUpdateItself() const override { return updatesItself; }
    QString manualUpdateText() const override { return QStringLiteral("用套件管理員更新"); }

    bool updatesItself = true;
    bool updateRequired = false;
    bool readyToInstall = false;
    MicrophoneAuthorization microphone = MicrophoneAuthorization::authorized;
    Gate microphoneAnswer;
    bool grantMicrophone = true;
    std::vector<bool> installs;
    int backgroundChecks = 0;
    int mainWindowShows = 0;
    int microphoneRequests = 0;
    int accessibilityTrustPrompts = 0;
};

// Writes the view model's state the way the real capsule does when it shows, updates and
// dismisses itself.
class FakePanel : public IndicatorPanel {
public:
    explicit FakePanel(Clock& clock) : model(clock) {}
    RecordingIndicatorViewModel& viewModel() override { return model; }
    void prime() override { calls << "prime"; }
    void update(const RecordingState& state, const std::optional<QString>& modeName) override {
        // Recorded as "update:<state>:<mode>", for example "update:recording:Browsing", with "-"
        // where there is no mode.
        calls << QStringLiteral("update:%1:%2").arg(state.caseName(), modeName.value_or(QStringLiteral("-")));
        model.setState(state);
        model.setModeName(modeName);
    }
    void showRecording() override {
        calls << "showRecording";
        // Leaves the mode name alone, unlike update() and showTyping().
        model.setState(RecordingState::recording());
    }
    void showTyping(const std::optional<QString>& modeName) override {
        calls << QStringLiteral("showTyping:%1").arg(modeName.value_or(QStringLiteral("-")));
        model.setState(RecordingState::typing());
        // Clears the text of an earlier silent input, so each one starts empty.
        model.setTypingText(QString());
        model.setModeName(modeName);
    }
    void releaseKeyboard() override { calls << "releaseKeyboard"; }
    void setModeMenuHooks(ModeMenuHooks hooks) override { modeMenu = std::move(hooks); }
    void closeModeMenu() override {
        // Recorded only if the menu was open; the orchestrator may call this at any time without
        // adding noise to `calls`.
        if (modeMenuOpen) calls << "closeModeMenu";
        modeMenuOpen = false;
    }
    void showNotice(const QString& message, bool neutral, Duration duration) override {
        // The duration is written in milliseconds: a neutral notice "Saved" shown for 2 s becomes
        // "notice:Saved:neutral:2000".
        calls << QStringLiteral("notice:%1:%2:%3")
                     .arg(message, neutral ? QStringLiteral("neutral") : QStringLiteral("error"))
                     .arg(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
        model.setErrorIsNeutral(neutral);
        model.setState(RecordingState::error(message));
    }
    void showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                    std::function<void()> onAction) override {
        calls << QStringLiteral("prompt:%1").arg(title);
        // Kept for the test to call, which stands for a click on the prompt's button.
        promptAction = std::move(onAction);
        model.setState(RecordingState::prompt(title, message, actionLabel));
        // As the capsule does: Esc closes the prompt while it shows.
        if (takeEsc) takeEsc([this] { dismiss(true); });
    }
    void dismiss(bool animated) override {
        calls << (animated ? "dismiss:animated" : "dismiss:instant");
        // Read before the state is set to idle below, or a closing prompt could no longer be told
        // from any other dismissal. The callback runs last, when the model is already idle and
        // without a mode.
        const bool wasPrompt = model.state().is(RecordingState::Kind::prompt);
        // As the capsule does: a dismissal lets go of Esc, whoever held it.
        if (takeEsc) takeEsc(nullptr);
        model.setState(RecordingState::idle());
        model.setModeName(std::nullopt);
        if (wasPrompt && onPromptDismissed) onPromptDismissed();
    }
    void shake() override { calls << "shake"; }
    void reposition() override { calls << "reposition"; }
    void followActiveScreen() override {
        calls << "follow";
        // Stays set until setFollowQueryInFlight(false) or the test clears it, as no real query
        // runs that could finish.
        inFlight = true;
    }
    bool followQueryInFlight() const override { return inFlight; }
    void setFollowQueryInFlight(bool value) override { inFlight = value; }
    void setPeakLevelProvider(std::function<float()> provider) override { peakLevelProvider = std::move(provider); }
    void setOnPromptDismissed(std::function<void()> callback) override { onPromptDismissed = std::move(callback); }

    // The user closes the prompt card.
    void closePrompt() { dismiss(true); }
    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
    // The prefix is escaped, so characters with a meaning in regular expressions are matched
    // literally.
    QStringList callsStartingWith(const QString& prefix) const { return calls.filter(QRegularExpression("^" + QRegularExpression::escape(prefix))); }

    RecordingIndicatorViewModel model;
    QStringList calls;
    std::function<void()> promptAction;
    std::function<void()> onPromptDismissed;
    // The hotkey monitor's Esc hook, which the capsule sets and clears as the real one does.
    std::function<void(std::function<void()>)> takeEsc;
    std::function<float()> peakLevelProvider;
    bool inFlight = false;
    ModeMenuHooks modeMenu;
    bool modeMenuOpen = false;
};

// Holds the handlers the orchestrator registers and lets the test press the keys. Esc and Return
// are answered within the call, the mode keys on a later turn, so those need a drain before their
// effect can be checked.
class FakeHotkeyMonitor : public HotkeyMonitorHooks {
public:
    bool isRunning() const override { return running; }
    bool capturedKeyHeld() const override { return keyHeld; }
    void setOnEscPressed(std::function<void()> handler) override { onEsc = std::move(handler); }
    void setOnEnterPressed(std::function<bool(bool)> handler) override { onEnter = std::move(handler); }
    void setModeSwitch(ModifierFlags mask, bool enabled) override {
        modeMask = mask;
        modeEnabled = enabled;
    }
    void setOnModeIndexPressed(std::function<void(int)> handler) override { onModeIndex = std::move(handler); }
    void setOnAutoModePressed(std::function<void()> handler) override { onAutoMode = std::move(handler); }
    // Esc reaches the pipeline only while it has armed the hook; otherwise it goes to the app.
    bool pressEsc() {
        // Without a handler the key counts as passed to the application, and the result says so.
        if (!onEsc) return false;
        onEsc();
        return true;
    }
    // Return, asked synchronously as the desktop monitor does; false: it went to the app.
    bool pressEnter(bool command = false) { return onEnter ? onEnter(command) : false; }
    // The mode keys are taken (and answered on a later turn) only as registered.
    bool modeKeysArmed() const { return modeEnabled && (onModeIndex || onAutoMode); }
    bool pressModeDigit(int digit) {
        // modeKeysArmed() is true with either handler set, so the digit's own handler has to be
        // checked as well.
        if (!modeKeysArmed() || !onModeIndex) return false;
        // The queued call owns a copy, so it still runs if the hook is cleared or replaced before
        // the next turn.
        auto handler = onModeIndex;
        runLaterOnMain([handler, digit] { handler(digit); });
        return true;
    }
    bool pressModeA() {
        if (!modeKeysArmed() || !onAutoMode) return false;
        auto handler = onAutoMode;
        runLaterOnMain([handler] { handler(); });
        return true;
    }

    bool running = true;
    // A key of a combination hotkey still down after its press.
    bool keyHeld = false;
    std::function<void()> onEsc;
    std::function<bool(bool)> onEnter;
    ModifierFlags modeMask;
    bool modeEnabled = false;
    std::function<void(int)> onModeIndex;
    std::function<void()> onAutoMode;
};

class FakeFocusTracker : public FocusTracker {
public:
    void setOnFocusChange(std::function<void()> callback) override { onChange = std::move(callback); }
    void start() override { running = true; }
    void stop() override { running = false; }
    void focusChanged() {
        // A change before start() or after stop() is dropped, which lets a test show that the
        // orchestrator runs the tracker only when it should.
        if (running && onChange) onChange();
    }

    std::function<void()> onChange;
    bool running = false;
};

// The press-and-hold rules of the keyboard integration, driving the orchestrator's actions.
class FakeHoldController : public HotkeyHoldControl {
public:
    void setActions(HotkeyHoldActions a) override { actions = std::move(a); }
    void setPress(std::optional<HotkeyHoldPress> p) override { current = p; }
    std::optional<HotkeyHoldPress> press() const override { return current; }
    // One key's life: pressed, then began once it counts as a hold, then ended or aborted.
    // `running` is read at entry; after toggle() the id is asked for again, because that call may
    // have started a recording.
    void handle(HoldKeyPhase phase, MonoTime hostTime) override {
        const auto running = actions.recordingID();
        switch (phase) {
        case HoldKeyPhase::pressed:
            current.reset();
            // Prewarming makes sense only for a recording still to come; with one running the
            // microphone is already in use.
            if (!running) actions.prewarmMic();
            break;
        case HoldKeyPhase::began:
            if (running) {
                // A recording that was already running is not owned by this press: releasing the
                // key will stop it, but an abort leaves it alone.
                current = HotkeyHoldPress{HotkeyHoldPress::Kind::stopsOnRelease, *running};
            } else {
                actions.toggle(hostTime);
                // toggle() can fail to start a recording. Then there is nothing to own, and the
                // microphone prewarmed at the press is given back.
                if (const auto started = actions.recordingID()) {
                    current = HotkeyHoldPress{HotkeyHoldPress::Kind::owns, *started};
                } else {
                    current.reset();
                    actions.releaseMic();
                }
            }
            break;
        case HoldKeyPhase::ended:
            // An owned recording is stopped only if it is still the running one. If this press
            // started recording 3, which has since ended, and 4 is running, the ids differ and 4
            // goes on.
            if (running && current &&
                (current->kind == HotkeyHoldPress::Kind::stopsOnRelease || current->recordingID == *running)) {
                actions.stop();
            }
            current.reset();
            break;
        case HoldKeyPhase::aborted:
            // Only a recording this press started is cancelled. With none running, the microphone
            // prewarmed at the press is released instead.
            if (running && current && current->kind == HotkeyHoldPress::Kind::owns && current->recordingID == *running) {
                actions.cancel();
            } else if (!running) {
                actions.releaseMic();
            }
            current.reset();
            break;
        }
    }

    HotkeyHoldActions actions;
    std::optional<HotkeyHoldPress> current;
};

// Answers the questions about the target from fields and records who was asked about. Delays run
// on the shared clock; a field is read when the answer is given and not when the question is
// asked, so a value changed during the delay is the one delivered.
class FakeTargetProbe : public TargetAppProbe {
public:
    explicit FakeTargetProbe(Clock& clock) : clock_(clock) {}

    // Puts `app` in front, as both the captured and the desktop's frontmost application.
    void setFront(const TargetApp& app) {
        // Both readings are set together because the orchestrator compares them; a test that wants
        // them to disagree assigns `active` and `front` itself.
        active = app;
        front = FrontApplication{app.processId, app.bundleID};
    }

    std::optional<TargetApp> currentActiveApp() override { return active; }
    std::optional<FrontApplication> frontmostApplication() override { return front; }
    qint64 ownProcessId() const override { return ownPid; }
    QCoro::Task<FocusSnapshot> captureFocus(qint64 processId, bool includeWebArea) override {
        // Noted before any suspension, so the call can be checked even while its answer is
        // pending.
        focusCalls.push_back({processId, includeWebArea});
        if (answerLater) co_await nextTurn();
        co_return FocusSnapshot(focus);  // a copy: co_return of a member would move it out
    }
    QCoro::Task<TargetSelection> readSelection(qint64 processId) override {
        selectionCalls.push_back(processId);
        if (answerLater) co_await nextTurn();
        // Comes on top of answerLater; with both off the task completes inside the call.
        if (selectionDelay > Duration::zero()) co_await sleepFor(clock_, selectionDelay);
        co_return TargetSelection(selection);  // a copy: co_return of a member would move it out
    }
    QCoro::Task<std::optional<QString>> browserURL(QString bundleID) override {
        browserCalls.push_back(bundleID);
        if (browserDelay > Duration::zero()) co_await sleepFor(clock_, browserDelay);
        co_return std::optional<QString>(url);  // a copy: co_return of a member would move it out
    }
    QCoro::Task<std::optional<QString>> captureScreenText(TargetApp app) override {
        screenTextCalls.push_back(app.bundleID);
        if (screenTextDelay > Duration::zero()) co_await sleepFor(clock_, screenTextDelay);
        co_return std::optional<QString>(screenText);  // a copy: co_return of a member would move it out
    }
    // Keeps only the application's identifier; the second argument is dropped.
    void recordScreenTextUsage(const QString& bundleID, const QString&) override { usage.push_back(bundleID); }

    // Answer on a later turn of the main loop, as the accessibility bus does, instead of at once.
    bool answerLater = false;
    std::optional<TargetApp> active;
    std::optional<FrontApplication> front;
    // Differs from the process ids the tests give their applications, so none is mistaken for this
    // program.
    qint64 ownPid = 4242;
    FocusSnapshot focus;
    TargetSelection selection;
    Duration selectionDelay{};
    std::optional<QString> url;
    Duration browserDelay{};
    std::optional<QString> screenText;
    Duration screenTextDelay{};
    std::vector<std::pair<qint64, bool>> focusCalls;
    std::vector<qint64> selectionCalls;
    std::vector<QString> browserCalls;
    std::vector<QString> screenTextCalls;
    std::vector<QString> usage;

private:
    Clock& clock_;
};

// Application bindings by bundle identifier, site bindings by page host, and a default mode.
class FakeModeSource : public ModeSource {
public:
    // The order gives the precedence: site, then application, then default, then nothing. An
    // address without a site binding falls through to the application's, so a lookup that comes
    // late cannot lose a mode already found.
    std::optional<ResolvedMode> resolve(const QString& bundleID, const std::optional<QString>& browserURL) override {
        ++calls;
        if (browserURL) {
            const QString host = QUrl(*browserURL).host();
            if (auto it = siteModes.find(host); it != siteModes.end())
                return ResolvedMode{mode(it->second), {ModeMatchReason::Kind::urlBinding, host, {}}};
        }
        if (auto it = appModes.find(bundleID); it != appModes.end())
            return ResolvedMode{mode(it->second), {ModeMatchReason::Kind::appBinding, {}, bundleID}};
        if (defaultMode) return ResolvedMode{mode(*defaultMode), {}};
        return std::nullopt;
    }
    // Derives the first field from the name in lower case, so "Mail" gives "mail" and the same
    // name gives an equal mode wherever a test builds it.
    static ModeSnapshot mode(const QString& name) { return ModeSnapshot{name.toLower(), name, {}, {}, {}, {}}; }
    std::vector<ListedMode> allModes() override { return listed; }
    // Adds a stored mode to the list the capsule menu and the digit keys count in.
    void list(const QString& name, qint64 sortOrder, bool enabled = true) {
        // Appended in call order; `sortOrder` is only stored, so any sorting is left to the caller
        // of allModes().
        listed.push_back(ListedMode{mode(name), enabled, sortOrder});
    }

    std::map<QString, QString> appModes;
    std::map<QString, QString> siteModes;
    std::optional<QString> defaultMode;
    std::vector<ListedMode> listed;
    int calls = 0;
};

// The microphone in use after a device change, answered after `delay`.
class FakeMicrophones : public MicrophoneSource {
public:
    explicit FakeMicrophones(Clock& clock) : clock_(clock) {}
    QCoro::Task<MicrophoneInfo> currentMicrophone() override {
        // Counted when the question is asked, so a read still waiting for its delay is included.
        ++reads;
        if (delay > Duration::zero()) co_await sleepFor(clock_, delay);
        co_return current;
    }

    MicrophoneInfo current{QStringLiteral("Built-in Microphone"), false};
    Duration delay{};
    int reads = 0;

private:
    Clock& clock_;
};

// Stands in for pressing Return after an insertion. The anchor is the focus named in `focus`
// when Enter was taken (none without an application in front); the key is "pressed" only
// when the focus at insertion time is still that one.
class FakeAutoSubmitter : public AutoSubmitter {
public:
    // The defaulted comparison lets a test compare whole lists of presses, text and Ctrl flag
    // together.
    struct Press {
        QString text;
        bool command = false;
        friend bool operator==(const Press&, const Press&) = default;
    };

    // The focus name is copied into the job now, so later changes to `focus` do not reach it; that
    // is how a moved focus is noticed. Each call counts in `anchors`, also the one that gives an
    // empty job because no application is in front.
    Job<std::optional<SubmitIdentity>> makeAnchor() override {
        ++anchors;
        if (!frontApp) return {};
        SubmitIdentity identity;
        identity.app = focus;
        return Job<std::optional<SubmitIdentity>>::start(
            [identity](CancellationToken) -> QCoro::Task<std::optional<SubmitIdentity>> { co_return identity; });
    }

    // The answer is a line of text that the orchestrator logs after "Submit after insert: ", and
    // tests match on it. The checks run in a fixed order, so a missing target hides every later
    // reason, and a cancel hides an unknown identity.
    QCoro::Task<QString> submit(QString text, std::optional<FrontApplication> target, bool command,
                                Job<std::optional<SubmitIdentity>> anchor, MonoTime pastedAt,
                                CancellationToken token) override {
        // Recorded before any check, so pastedTimes also grows for submissions that end up
        // skipped, unlike `presses`.
        pastedTimes.push_back(pastedAt);
        if (!target) co_return QStringLiteral("skipped: no target app");
        std::optional<SubmitIdentity> at;
        // An empty job cannot be awaited; `at` then stays unset and is reported as an unknown
        // identity. The token is checked after this wait because the job may be cancelled during
        // it.
        if (anchor.isValid()) at = co_await anchor;
        if (token.isCancelled()) co_return QStringLiteral("skipped: app switched or cancelled");
        if (!at) co_return QStringLiteral("skipped: identity unknown (app)");
        // For example, an anchor taken in "field" while the focus is now "search box" presses
        // nothing, so the Return cannot land in the wrong place.
        if (at->app != focus) co_return QStringLiteral("skipped: focus changed since Enter (element)");
        const QString key = command ? QStringLiteral("⌘Return") : QStringLiteral("Return");
        presses.push_back({text, command});
        co_return QStringLiteral("sent: value landed | match element | key ") + key;
    }

    QString focus = QStringLiteral("field");
    bool frontApp = true;
    int anchors = 0;
    std::vector<Press> presses;
    std::vector<MonoTime> pastedTimes;
};

class FakePasteboard : public TextPasteboard {
public:
    void writePlainText(const QString& text) override { written.push_back(text); }
    std::vector<QString> written;
};

// Stands in for request, validation and insertion: works for a set time after the encoding,
// waits for its turn, then "pastes". Notices can be scripted per flow.
class FakeProcessor : public FlowProcessor {
public:
    // Flow and monotonic time of one paste, so tests can check both the order of jobs and the
    // moment each text went in.
    struct Insertion {
        quint64 flowId;
        MonoTime at;
        friend bool operator==(const Insertion&, const Insertion&) = default;
    };
    using Hook = std::function<void(RecordingOrchestrator&, const DictationFlowPtr&, const CancellationToken&)>;

    explicit FakeProcessor(Clock& clock) : clock_(clock) {}

    // The path of a recording: encoding, work, the beforeInsert hook, the wait for its turn, the
    // paste, the afterInsert hook, then the Return step and the tail. The token is checked after
    // the work and again after the turn, so a job cancelled in either wait inserts nothing.
    QCoro::Task<void> processRecording(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                       RecordingJobInput input, CancellationToken token) override {
        started.push_back(flow->id);
        durations.push_back(input.duration);
        co_await input.encoding;
        // Looked up only after the encoding, so a test may set a flow's work time while its
        // recording still runs.
        const auto it = workTime.find(flow->id);
        co_await sleepFor(clock_, it != workTime.end() ? it->second : defaultWorkTime, token);
        // Placed before the token check, so a hook that cancels the job keeps its text from being
        // inserted.
        if (auto hook = beforeInsert.find(flow->id); hook != beforeInsert.end()) hook->second(orchestrator, flow, token);
        if (token.isCancelled()) co_return;
        if (heardNoSpeech.count(flow->id)) {
            // Ends before waiting for a turn: nothing will be pasted, and the notice is handed to
            // the orchestrator to show when it sees fit.
            orchestrator.deferNotice(JobNotice::noSpeech(), token);
            co_return;
        }
        // Work may finish out of order; this wait keeps the texts in the order of the dictations.
        // If job 2 is ready before job 1, it pauses here.
        co_await orchestrator.waitForTurn(flow, token);
        if (token.isCancelled()) co_return;
        inserted.push_back({flow->id, clock_.monotonicNow()});
        orchestrator.noteInsertion();
        if (auto hook = afterInsert.find(flow->id); hook != afterInsert.end()) hook->second(orchestrator, flow, token);
        auto finishing = finishInsertion(orchestrator, flow, QStringLiteral("text %1").arg(flow->id), token);
        co_await std::move(finishing);
    }

    // Polishes (returns `polished` when set, else the typed text), then inserts like a recording.
    QCoro::Task<void> processTypedText(RecordingOrchestrator& orchestrator, DictationFlowPtr flow, QString text,
                                       std::optional<QString> screenContext, CancellationToken token) override {
        // Noted at the start with the selection as it is then, so the entry exists even if the job
        // is cancelled during the work.
        typed.push_back({flow->id, text, screenContext, flow->selection});
        // Typed text uses the default time; an entry in workTime affects recordings only.
        co_await sleepFor(clock_, defaultWorkTime, token);
        if (token.isCancelled()) co_return;
        const QString output = polished.value_or(text);
        // Setting `polished` to an empty string scripts a polish that yields nothing: no turn, no
        // insertion and no Return step.
        if (output.isEmpty()) co_return;
        co_await orchestrator.waitForTurn(flow, token);
        if (token.isCancelled()) co_return;
        inserted.push_back({flow->id, clock_.monotonicNow()});
        orchestrator.noteInsertion();
        auto finishing = finishInsertion(orchestrator, flow, output, token);
        co_await std::move(finishing);
    }

    struct Typed {
        quint64 flowId;
        QString text;
        std::optional<QString> screenContext;
        TargetSelection selection;
    };

    std::vector<quint64> insertedIds() const {
        std::vector<quint64> ids;
        for (const auto& i : inserted) ids.push_back(i.flowId);
        return ids;
    }

    Duration defaultWorkTime = std::chrono::seconds(1);
    std::map<quint64, Duration> workTime;
    // Keyed by flow id, which starts at 1 in a new harness, so a hook can be set before the
    // dictation it is for exists.
    std::map<quint64, Hook> beforeInsert;
    std::map<quint64, Hook> afterInsert;
    // Flows whose recording turns out to hold no speech: discarded with that notice.
    std::set<quint64> heardNoSpeech;
    std::vector<quint64> started;
    std::vector<Duration> durations;
    std::vector<Insertion> inserted;
    std::vector<Typed> typed;
    // What polishing a typed text gives; the text itself when unset.
    std::optional<QString> polished;
    // The front application the insertion step reads right after the paste.
    std::optional<FrontApplication> frontAfterPaste = FrontApplication{101, QStringLiteral("org.example.notes")};
    // Work after the Return step (the record, the telemetry): the job stays listed meanwhile.
    Duration tailTime{};

private:
    // The last steps of an insertion: the Return asked for during the dictation, then the tail.
    QCoro::Task<void> finishInsertion(RecordingOrchestrator& orchestrator, DictationFlowPtr flow, QString text,
                                      CancellationToken token) {
        // The present wall time serves as the moment of the paste, and any selection, even one too
        // long to rewrite, makes this a rewrite, for which no Return is pressed.
        auto submit = orchestrator.submitAfterInsert(flow, text, frontAfterPaste, clock_.wallNow(),
                                                     !flow->selection.isNone(), token);
        co_await std::move(submit);
        // The Return step is over by now, so a Return taken during the tail comes too late to be
        // pressed for this job.
        if (tailTime > Duration::zero()) co_await sleepFor(clock_, tailTime, token);
    }

    Clock& clock_;
};

// One orchestrator with every neighbour faked, signed in, onboarded and allowed the microphone.
class PipelineHarness {
public:
    PipelineHarness();
    ~PipelineHarness();

    // The dictation hotkey goes down now.
    void pressHotkey() { orchestrator->hotkeyDown(clock.monotonicNow()); }
    // Goes through the hold rules and not straight to hotkeyDown(), so a test has to send the
    // phases in the order a real key would: pressed, began, then ended or aborted.
    void hold(HoldKeyPhase phase) { holdController.handle(phase, clock.monotonicNow()); }
    // Moves virtual time on and lets queued main-loop work run.
    void advance(Duration d) {
        // The clock moves first and the drain then runs what became due. A wait that begins during
        // the drain counts from the new time and needs another advance().
        clock.advance(d);
        drainEvents();
    }
    // A dictation of `length` from press to stop.
    void dictate(Duration length = std::chrono::seconds(1)) {
        // Press and stop are the same key. Nothing is drained after the stop, so on return the job
        // has yet to do its timed work; advance by its work time to see the text.
        pressHotkey();
        advance(length);
        pressHotkey();
    }
    RecordingState::Kind state() const { return orchestrator->state().kind; }
    RecordingIndicatorViewModel& viewModel() { return panel.model; }

    // Has to stay first: members are built in declaration order, and several fakes below are given
    // a reference to this clock.
    FakeClock clock;
    // Declared before `defaults`, whose file lies in it, so the folder is still there when the
    // settings are destroyed.
    TempFolder folder;
    std::unique_ptr<UserDefaults> defaults;
    FakeRecorder recorder{clock};
    FakeAudioControls audio;
    FakeAccount account;
    FakeShell shell;
    FakePanel panel{clock};
    FakeHotkeyMonitor hotkeyMonitor;
    FakeFocusTracker focusTracker;
    FakeHoldController holdController;
    FakeTargetProbe probe{clock};
    FakeModeSource modes;
    FakePasteboard pasteboard;
    FakeProcessor processor{clock};
    FakeAutoSubmitter submitter;
    FakeMicrophones microphones{clock};
    // Declared last, after everything it holds pointers to; the destructor also resets it by hand,
    // so that what it leaves queued can be drained while the fakes are alive.
    std::unique_ptr<RecordingOrchestrator> orchestrator;
};

}  // namespace murvo::test
