// The practice dictation: its states, what it sends, and that late answers are dropped.
#include "OnboardingFixture.h"
#include "data/SettingsKeys.h"
#include "indicator/SoundWaveModel.h"
#include "pipeline/RecordingIndicatorViewModel.h"
#include "ui/onboarding/OnboardingRecordingIndicator.h"
#include "ui/onboarding/OnboardingRecordingManager.h"
#include "ui/onboarding/OnboardingViewModel.h"
#include "ui/onboarding/PracticeStepModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using State = OnboardingRecordingManager::State;
using Source = OnboardingRecordingManager::ResultSource;

namespace {

// Holds an answer back until the test opens it.
class Gate : public QObject {
    Q_OBJECT
public:
    // An open gate lets the caller through without suspending; a shut one holds it until
    // release().
    QCoro::Task<void> pass() {
        if (!open) co_await qCoro(this, &Gate::opened);
    }
    // The flag is set before the signal, so callers that arrive after the release pass too instead
    // of waiting for a signal that has already gone.
    void release() {
        open = true;
        emit opened();
    }
    bool open = true;
signals:
    void opened();
};

// One request as the port received it. Both services use this record, but the polish entries fill
// in just the language and the mark. The mark is the onboarding flag as it stood at the moment of
// the call.
struct Sent {
    QString language;
    std::optional<QString> prompt;
    QStringList words;
    bool markedAsOnboarding = false;
};

struct ManagerFixture : OnboardingFixture {
    // The ports count each call and take their answers from the fields when called, so most fields
    // can still be changed once the manager exists. withVocabulary is the exception, because it is
    // read while the ports are being built.
    OnboardingRecordingManager::Ports ports() {
        OnboardingRecordingManager::Ports p;
        p.isMicrophoneGranted = [this] { return microphone; };
        p.requestMicrophoneAccess = [this]() -> QCoro::Task<bool> {
            // Counted before the gate, so a test can see that the question was asked while it is
            // still unanswered. The answer itself is read after the gate opens.
            ++permissionRequests;
            co_await permissionGate.pass();
            co_return permissionAnswer;
        };
        p.startCapture = [this] { ++captures; };
        p.stopCapture = [this]() -> std::optional<AudioRecorder::CapturedAudio> {
            ++stops;
            if (!captureSomething) return std::nullopt;
            return AudioRecorder::CapturedAudio{};
        };
        p.encode = [this](AudioRecorder::CapturedAudio) -> QCoro::Task<AudioEncodeOutcome> {
            ++encodes;
            co_return encodeOutcome;
        };
        // Without the flag this port stays an empty function, which is how the manager learns that
        // there is no vocabulary to ask for.
        if (withVocabulary)
            p.vocabulary = []() -> QCoro::Task<OnboardingRecordingManager::Vocabulary> {
                co_return OnboardingRecordingManager::Vocabulary{QStringLiteral("Glossary: Murvo"), {QStringLiteral("Murvo")},
                                                                 {VocabularyGroup{QStringLiteral("Names"), {QStringLiteral("Murvo")}}}};
            };
        p.transcribe = [this](QByteArray, QString language, std::optional<QString> prompt,
                              QStringList words) -> QCoro::Task<TranscriptionResult> {
            // Recorded before the wait, so a held request already shows up in the list, with the
            // flag as it was on sending. The failure comes after the gate, as a late error would.
            transcriptions.push_back({language, prompt, words, onboardingFlag});
            co_await serviceGate.pass();
            if (transcriptFails) throw std::runtime_error("offline");
            co_return TranscriptionResult{transcript};
        };
        p.polish = [this](PolishRequest request) -> QCoro::Task<PolishOutput> {
            polishes.push_back({request.speechCode, std::nullopt, {}, onboardingFlag});
            polishedGroups = std::get<QList<VocabularyGroup>>(request.vocabulary).size();
            if (polishFails) throw std::runtime_error("busy");
            co_return PolishOutput{QStringLiteral("Polished.")};
        };
        p.setOnboardingRequests = [this](bool on) { onboardingFlag = on; };
        // Reading takes the peak and leaves 0, so a value set once by a test reaches a single
        // reading.
        p.takePeakLevel = [this] { return std::exchange(peak, 0.0f); };
        p.playSound = [this](bool started) { sounds << started; };
        return p;
    }

    // Built on first use, after the test has set its fields and defaults; later calls return the
    // same manager with the same ports.
    OnboardingRecordingManager& manager() {
        if (!manager_) manager_ = std::make_unique<OnboardingRecordingManager>(ports(), defaults, clock);
        return *manager_;
    }
    // Waits for the whole toggle, including the processing after a stop. With a gate shut on its
    // path the task can't finish, so such tests keep the task and await it after the release.
    void toggle() {
        await(manager().toggle());
    }
    // Records and stops, leaving the processing to finish on its own.
    void recordAndStop() {
        toggle();
        ASSERT_EQ(manager().state(), State::recording);
        // The task is kept so that the test can open the gate later and then wait for the end of
        // the processing.
        startedStop = manager().toggle();  // suspended while a gate is shut
    }

    bool withVocabulary = false;
    bool captureSomething = true;
    AudioEncodeOutcome encodeOutcome = AudioEncodeOutcome::success({QByteArray("ogg"), QByteArray("ogg"), std::nullopt});
    // The surrounding white space is deliberate: it shows whether a text was passed on as it came
    // or trimmed on the way.
    QString transcript = QStringLiteral(" hello world \n");
    bool transcriptFails = false;
    bool polishFails = false;
    bool permissionAnswer = true;
    Gate permissionGate;
    Gate serviceGate;
    int permissionRequests = 0, captures = 0, stops = 0, encodes = 0;
    // Stays at -1 until a polish request arrives, which tells "not polished" apart from "polished
    // with 0 groups".
    qsizetype polishedGroups = -1;
    std::vector<Sent> transcriptions, polishes;
    bool onboardingFlag = false;
    float peak = 0;
    QList<bool> sounds;
    // Declared after the fields its ports reach through the fixture, so it is destroyed before
    // them.
    std::unique_ptr<OnboardingRecordingManager> manager_;
    QCoro::Task<void> startedStop;
};

struct OnboardingRecordingManagerTest : ::testing::Test, ManagerFixture {};

TEST_F(OnboardingRecordingManagerTest, ProcessingOutcomes) {
    // The text is compared with the error message for an error and with the result otherwise. The
    // source is compared for completed cases alone, so its value in the error rows has no effect.
    struct Case {
        const char* name;
        std::function<void(ManagerFixture&)> setUp;
        State state;
        QString text;
        Source source;
        size_t transcriptions, polishes;
    };
    const QString noSpeech = QStringLiteral("沒聽到聲音，請再試一次。");
    // The two counts show how far each run got. Silence ends at the encoder, so neither service is
    // called (0, 0); a transcript of only white space has cost one transcription but is not worth
    // polishing (1, 0); a failed polish was still sent (1, 1) and falls back to the transcript.
    const std::vector<Case> cases{
        {"polished", [](ManagerFixture&) {}, State::completed, QStringLiteral("Polished."), Source::polished, 1, 1},
        {"polish fails: the untrimmed transcript", [](ManagerFixture& f) { f.polishFails = true; }, State::completed,
         QStringLiteral(" hello world \n"), Source::transcriptFallback, 1, 1},
        {"blank transcript", [](ManagerFixture& f) { f.transcript = QStringLiteral(" \n\t"); }, State::error, noSpeech, Source::polished, 1, 0},
        {"transcription fails", [](ManagerFixture& f) { f.transcriptFails = true; }, State::error,
         QStringLiteral("連線未完成，請再試一次。"), Source::polished, 1, 0},
        {"silence", [](ManagerFixture& f) { f.encodeOutcome = AudioEncodeOutcome::noSpeech(std::nullopt); }, State::error, noSpeech, Source::polished, 0, 0},
        {"encoding fails", [](ManagerFixture& f) { f.encodeOutcome = AudioEncodeOutcome::encodingFailed(); }, State::error,
         QStringLiteral("錄音沒有完成，請再試一次。"), Source::polished, 0, 0},
        {"nothing captured", [](ManagerFixture& f) { f.captureSomething = false; }, State::error,
         QStringLiteral("錄音沒有完成，請再試一次。"), Source::polished, 0, 0},
    };
    for (const Case& c : cases) {
        // A fixture of its own for each case keeps the counts starting at 0, and setUp runs before
        // the first toggle builds the manager.
        ManagerFixture f;
        c.setUp(f);
        f.toggle();
        EXPECT_EQ(f.manager().state(), State::recording) << c.name;
        // Both gates are open, so this stop returns with the processing finished and the final
        // state can be checked at once.
        f.toggle();
        EXPECT_EQ(f.manager().state(), c.state) << c.name;
        EXPECT_EQ(c.state == State::error ? f.manager().errorMessage() : f.manager().resultText(), c.text) << c.name;
        if (c.state == State::completed) {
            EXPECT_EQ(f.manager().resultSource(), c.source) << c.name;
        }
        EXPECT_EQ(f.transcriptions.size(), c.transcriptions) << c.name;
        EXPECT_EQ(f.polishes.size(), c.polishes) << c.name;
        EXPECT_EQ(f.sounds, (QList<bool>{true, false})) << c.name;  // no error sound
        // The flag is off again after each outcome, thrown errors included, while the marks below
        // show that it was on when each request was sent.
        EXPECT_FALSE(f.onboardingFlag) << c.name;
        for (const Sent& sent : f.transcriptions) EXPECT_TRUE(sent.markedAsOnboarding) << c.name;
        for (const Sent& sent : f.polishes) EXPECT_TRUE(sent.markedAsOnboarding) << c.name;
        // Ready again after any result.
        f.toggle();
        EXPECT_EQ(f.manager().state(), State::recording) << c.name;
    }
}

// The transcription gets the bare language, the polish the regional one: en-GB is sent as en and
// then as en-GB. The Chinese settings, and no setting at all, are transcribed as zh and polished
// as zh-TW, so a stored zh-HK does not reach either request.
TEST_F(OnboardingRecordingManagerTest, LanguagesOfTheTwoRequests) {
    const std::vector<std::tuple<QVariant, QString, QString>> cases{
        {QVariant(), QStringLiteral("zh"), QStringLiteral("zh-TW")},
        {QStringLiteral("zh-CN"), QStringLiteral("zh"), QStringLiteral("zh-TW")},
        {QStringLiteral("zh-HK"), QStringLiteral("zh"), QStringLiteral("zh-TW")},
        {QStringLiteral("en-GB"), QStringLiteral("en"), QStringLiteral("en-GB")},
        {QStringLiteral("ja"), QStringLiteral("ja"), QStringLiteral("ja")},
    };
    for (const auto& [stored, transcription, polish] : cases) {
        ManagerFixture f;
        // An invalid value leaves the key unwritten, which tests the default rather than a stored
        // empty setting.
        if (stored.isValid()) f.defaults.setValue(QString::fromLatin1(keys::speechLanguage), stored);
        f.toggle();
        f.toggle();
        ASSERT_EQ(f.transcriptions.size(), 1u);
        EXPECT_EQ(f.transcriptions[0].language, transcription) << stored.toString().toStdString();
        EXPECT_EQ(f.polishes[0].language, polish) << stored.toString().toStdString();
    }
}

TEST_F(OnboardingRecordingManagerTest, VocabularyOnlyWithAStoreContext) {
    toggle();
    toggle();
    ASSERT_EQ(transcriptions.size(), 1u);
    EXPECT_FALSE(transcriptions[0].prompt);
    EXPECT_TRUE(transcriptions[0].words.isEmpty());
    // 0 and not -1: the polish did run, with an empty list of groups.
    EXPECT_EQ(polishedGroups, 0);

    // A second fixture is needed because the first one's manager already has its ports, and
    // setting withVocabulary there would come too late.
    ManagerFixture f;
    f.withVocabulary = true;
    f.toggle();
    f.toggle();
    EXPECT_EQ(f.transcriptions[0].prompt, QStringLiteral("Glossary: Murvo"));
    EXPECT_EQ(f.transcriptions[0].words, QStringList{QStringLiteral("Murvo")});
    EXPECT_EQ(f.polishedGroups, 1);
}

TEST_F(OnboardingRecordingManagerTest, CancelDuringProcessingDropsTheLateAnswer) {
    serviceGate.open = false;
    recordAndStop();
    // Lets the processing run up to the shut gate, so the cancel below meets a transcription that
    // is really under way.
    drainEvents();
    EXPECT_EQ(manager().state(), State::processing);
    toggle();  // ignored while processing
    EXPECT_EQ(captures, 1);
    manager().cancel();
    EXPECT_EQ(manager().state(), State::idle);
    serviceGate.release();
    // The late answer has to be through before the checks. Without this wait they could pass
    // merely because nothing had come back yet. The answer then finds the recording cancelled: the
    // state stays idle and no polish is sent.
    await(std::move(startedStop));
    drainEvents();
    EXPECT_EQ(manager().state(), State::idle);
    EXPECT_TRUE(polishes.empty());
    EXPECT_FALSE(onboardingFlag);
}

TEST_F(OnboardingRecordingManagerTest, CompletedStartsAFreshRecording) {
    toggle();
    toggle();
    ASSERT_EQ(manager().state(), State::completed);
    toggle();
    EXPECT_EQ(manager().state(), State::recording);
    EXPECT_EQ(captures, 2);
}

TEST_F(OnboardingRecordingManagerTest, MicrophoneQuestion) {
    microphone = false;
    permissionGate.open = false;
    auto first = manager().toggle();
    auto second = manager().toggle();  // the question is still open: not asked twice
    EXPECT_EQ(permissionRequests, 1);
    // permissionAnswer is still true here, so the grant does arrive, but after the cancel it must
    // not start a capture nobody is waiting for.
    manager().cancel();  // the step was left meanwhile
    permissionGate.release();
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(manager().state(), State::idle);
    EXPECT_EQ(captures, 0);

    // The gate has stayed open since the release, so from here on the answers come without a wait.
    permissionAnswer = false;
    toggle();
    EXPECT_EQ(manager().state(), State::micDenied);
    toggle();  // nothing while denied
    // One question from the cancelled attempt and one from the denied one; the toggle while denied
    // added none.
    EXPECT_EQ(permissionRequests, 2);
    manager().cancel();
    EXPECT_EQ(manager().state(), State::idle);

    // microphone itself stays false, so this recording rests on the answer to a new question: a
    // cancel clears the denial and allows asking again.
    permissionAnswer = true;
    toggle();
    EXPECT_EQ(manager().state(), State::recording);
}

TEST_F(OnboardingRecordingManagerTest, LevelFollowsThePeakWhileRecording) {
    toggle();
    peak = 0.5f;
    // Exactly one reading may fall within these 40 ms, since a second would already find the peak
    // back at 0 and the level would not be 0.5.
    clock.advance(40ms);
    EXPECT_FLOAT_EQ(manager().level(), 0.5);
    clock.advance(40ms);
    EXPECT_FLOAT_EQ(manager().level(), 0.0);  // the read resets the peak
    peak = 0.7f;
    manager().cancel();
    clock.advance(200ms);
    EXPECT_FLOAT_EQ(manager().level(), 0.0);
    // Cancelling a recording also stops the capture, once.
    EXPECT_EQ(stops, 1);
}

// --- the practice step over the manager ---

struct PracticeStepModelTest : ::testing::Test, ManagerFixture {};

TEST_F(PracticeStepModelTest, TheHotkeyLineFollowsTheKeysNotTheAccessibilityBus) {
    // Both access flags start as false, so the hotkey line is missing. Below only keyboardAccess
    // is turned on while accessibilityTrusted stays false, which ties the second line to the keys
    // alone.
    PracticeStepModel without(services(), manager(), [] {});
    without.appeared();
    EXPECT_EQ(without.statusLines().size(), 1);
    // The accessibility bus off, the keys working: the hotkey does start the practice.
    keyboardAccess = true;
    PracticeStepModel step(services(), manager(), [] {});
    step.appeared();
    EXPECT_EQ(step.statusLines().size(), 2);
}

TEST_F(PracticeStepModelTest, TextsFollowTheState) {
    // Trust alone is enough for the hotkey line, because the fixture's keyboard answer is true
    // when either flag is set.
    accessibilityTrusted = true;
    int continues = 0;
    PracticeStepModel step(services(), manager(), [&] { ++continues; });
    step.appeared();
    EXPECT_EQ(step.statusLines().size(), 2);  // the hotkey line
    EXPECT_EQ(step.buttonTitle(), QStringLiteral("開始錄音"));
    step.primaryAction();
    // The button starts the recording without handing back a task, so the event loop has to run
    // before the state is read.
    drainEvents();
    EXPECT_EQ(step.state(), QStringLiteral("recording"));
    EXPECT_EQ(step.buttonSymbol(), QStringLiteral("stop.fill"));
    EXPECT_TRUE(step.showsCapsule());
    ASSERT_TRUE(step.indicator());
    EXPECT_EQ(step.indicator()->viewModel().stateName(), QStringLiteral("recording"));
    EXPECT_FALSE(step.indicator()->showsLabels());
    EXPECT_FALSE(step.indicator()->isSimulating());  // the practice's own level timer moves the bars
    // The dictation hotkey toggles the practice while the step is shown.
    ASSERT_TRUE(hotkeyHandler);
    // Registered by appeared(). A press gives no task to await either, hence the spin until the
    // processing is done.
    hotkeyHandler();
    ASSERT_TRUE(spinUntil([&] { return step.state() == QStringLiteral("completed"); }));
    EXPECT_EQ(step.title(), QStringLiteral("這就是你的\n第一段 prompt。"));
    EXPECT_EQ(step.composerText(), QStringLiteral("Polished."));
    EXPECT_FALSE(step.showsCapsule());
    // The indicator exists only along with the capsule, so callers have to fetch it anew and check
    // for null after a change of state.
    EXPECT_FALSE(step.indicator());
    step.continueTapped();
    EXPECT_EQ(continues, 1);
    step.disappeared();
    EXPECT_FALSE(hotkeyHandler);
    EXPECT_EQ(manager().state(), State::idle);  // leaving cancels
}

TEST_F(PracticeStepModelTest, CapsuleButtonsStopAndCancel) {
    PracticeStepModel step(services(), manager(), [] {});
    step.appeared();
    step.primaryAction();
    ASSERT_TRUE(spinUntil([&] { return step.indicator() != nullptr; }));
    // Takes effect before the call returns: the state and the indicator are checked without
    // running the event loop.
    step.indicator()->viewModel().cancel();
    EXPECT_EQ(manager().state(), State::idle);
    EXPECT_FALSE(step.indicator());

    step.primaryAction();
    ASSERT_TRUE(spinUntil([&] { return step.indicator() != nullptr; }));
    step.indicator()->viewModel().confirm();  // the check mark stops the recording
    ASSERT_TRUE(spinUntil([&] { return manager().state() == State::completed; }));
}

TEST_F(PracticeStepModelTest, MicrophonePollReturnsADeniedPracticeToIdle) {
    microphone = false;
    permissionAnswer = false;
    PracticeStepModel step(services(), manager(), [] {});
    step.appeared();
    EXPECT_TRUE(step.isPollingMicrophone());
    step.primaryAction();
    // The first press asks for the microphone and is refused, which turns the same button into the
    // way to the sound settings.
    ASSERT_TRUE(spinUntil([&] { return step.state() == QStringLiteral("micDenied"); }));
    EXPECT_EQ(step.buttonTitle(), QStringLiteral("開啟音效設定"));
    step.primaryAction();
    EXPECT_EQ(microphoneSettingsOpened, 1);
    // permissionAnswer stays false, so the way back to idle comes from the poll noticing the grant
    // and not from a second question. Once granted there is nothing left to poll for.
    microphone = true;
    clock.advance(1500ms);
    EXPECT_EQ(step.state(), QStringLiteral("idle"));
    EXPECT_FALSE(step.isPollingMicrophone());
}

TEST_F(PracticeStepModelTest, PreviewDoesNothing) {
    PracticeStepModel step(services(/*preview=*/true), manager(), [] {});
    step.appeared();
    step.primaryAction();
    // Gives a recording the time to start if the press had wrongly begun one; without it the idle
    // state would prove little.
    drainEvents();
    EXPECT_EQ(step.state(), QStringLiteral("idle"));
    EXPECT_FALSE(hotkeyHandler);
    EXPECT_FALSE(step.isPollingMicrophone());
}

// --- the practice capsule ---

TEST_F(PracticeStepModelTest, SimulatedWaveOnlyWhileRecordingAndNotUnderReduceMotion) {
    SoundWaveModel wave;
    wave.setViewWidth(60);
    OnboardingRecordingIndicator::Options options;
    options.simulatedWave = true;
    OnboardingRecordingIndicator capsule(clock, wave, RecordingState::Kind::recording, options);
    EXPECT_TRUE(capsule.isSimulating());
    EXPECT_FALSE(wave.restingShape());
    // A snapshot to compare with: under simulation the bars move with virtual time alone, with no
    // level fed in.
    const auto before = wave.barHeights();
    clock.advance(200ms);
    EXPECT_NE(wave.barHeights(), before);
    capsule.setState(RecordingState::Kind::processing);
    EXPECT_FALSE(capsule.isSimulating());
    EXPECT_EQ(capsule.viewModel().stateName(), QStringLiteral("processing"));

    options.reduceMotion = true;
    // The same wave and state as before, and simulatedWave is still set, so the resting bars come
    // from reduceMotion overriding it.
    OnboardingRecordingIndicator still(clock, wave, RecordingState::Kind::recording, options);
    EXPECT_FALSE(still.isSimulating());
    EXPECT_TRUE(wave.restingShape());
}

TEST_F(PracticeStepModelTest, CapsuleModeLabelAndMenu) {
    SoundWaveModel wave;
    // Labels depend on whether there are any options, the name on whether the selected index is in
    // range. With one option, 3 and -1 both give no name but leave the label visible; with two,
    // index 1 names the second.
    struct Case { QStringList options; int selected; std::optional<QString> name; bool labels; };
    const std::vector<Case> cases{{{}, 0, std::nullopt, false},
                                  {{QStringLiteral("原文"), QStringLiteral("條列")}, 1, QStringLiteral("條列"), true},
                                  {{QStringLiteral("原文")}, 3, std::nullopt, true},
                                  {{QStringLiteral("原文")}, -1, std::nullopt, true}};
    for (const Case& c : cases) {
        std::vector<int> chosen;
        OnboardingRecordingIndicator::Options options;
        options.modeOptions = c.options;
        options.selectedMode = c.selected;
        options.onModeSelected = [&](int index) { chosen.push_back(index); };
        OnboardingRecordingIndicator capsule(clock, wave, RecordingState::Kind::recording, options);
        EXPECT_EQ(capsule.viewModel().modeName(), c.name);
        EXPECT_EQ(capsule.viewModel().modeLabelVisible(), c.labels);
        EXPECT_EQ(capsule.showsLabels(), c.labels);
        QSignalSpy presented(&capsule, &OnboardingRecordingIndicator::menuPresentedChanged);
        // The getter returns a callable that is invoked right away, so it must be callable even
        // without options. The second tap leaves an open menu open, so one change is signalled and
        // not two.
        capsule.viewModel().onModeLabelTap()();
        capsule.viewModel().onModeLabelTap()();
        EXPECT_EQ(capsule.menuPresented(), c.labels);
        EXPECT_EQ(presented.count(), c.labels ? 1 : 0);
        // Choosing closes the menu and reports the index. Without options, index 0 doesn't exist
        // and nothing is reported.
        capsule.selectMode(0);
        EXPECT_FALSE(capsule.menuPresented());
        EXPECT_EQ(chosen, c.labels ? std::vector<int>{0} : std::vector<int>{});
    }
}

// --- the host carries the practice text to the hotkey step ---

TEST_F(PracticeStepModelTest, HostCarriesTheCompletedTextOn) {
    account.authenticated = true;
    // The pointer is kept so that the test can drive the recording directly while the host watches
    // the same manager.
    auto* practice = new OnboardingRecordingManager(ports(), defaults, clock);
    OnboardingViewModel host(services(), OnboardingStep::practice, practice, [] {});
    host.appeared();
    // An empty and a null QString compare equal, so this asks only that there is no text.
    EXPECT_EQ(host.practiceResultText(), QString());
    await(practice->toggle());
    await(practice->toggle());
    ASSERT_EQ(practice->state(), State::completed);
    EXPECT_EQ(host.practiceResultText(), QStringLiteral("Polished."));
    host.advance();  // leaving the step cancels the practice, but the text stays with the host
    EXPECT_EQ(practice->state(), State::idle);
    EXPECT_EQ(host.savedResult(), QStringLiteral("Polished."));
    // Another step lies between the practice and the hotkey, so the text has to survive two moves.
    host.advance();
    ASSERT_EQ(host.currentStep(), OnboardingStep::hotkey);
    EXPECT_EQ(host.practiceResultText(), QStringLiteral("Polished."));

    // Going back to the practice starts it afresh; skipping it then carries an empty text.
    host.goBack();
    host.goBack();
    ASSERT_EQ(host.currentStep(), OnboardingStep::practice);
    EXPECT_EQ(host.practiceResultText(), QString());
    // Leaving without a completed practice overwrites the saved text, so the earlier "Polished."
    // can't turn up again at the hotkey step.
    host.advance();
    EXPECT_EQ(host.savedResult(), QString());
}

}  // namespace

#include "OnboardingRecordingManagerTest.moc"
