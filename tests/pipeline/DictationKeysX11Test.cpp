// The keys of a dictation on the test desktop, through the real keyboard tap and hotkey monitor,
// typed with XTest while another program's text field has the focus: Return ends a dictation
// and is pressed there after the text, and bare digit keys pick modes only while recording.
#include "support/PipelineHarness.h"

#include "KeyFieldProgram.h"

#include "data/SettingsKeys.h"
#include "input/ActiveApp.h"
#include "input/ClipboardInserter.h"
#include "input/GlobalHotkeyMonitor.h"
#include "pipeline/DesktopAutoSubmitter.h"
#include "pipeline/GlobalHotkeyMonitorHooks.h"
#include "platform/Accessibility.h"
#include "platform/Log.h"
#include "platform/Pasteboard.h"
#include "platform/SerialExecutor.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

// Stands in for the dictate request: every recording "recognises" one fixed text, which is
// pasted through the desktop clipboard; then the insertion's Return step runs.
class PastingProcessor : public FlowProcessor {
public:
    PastingProcessor(ClipboardInserter& inserter, TargetAppProbe& probe) : inserter_(inserter), probe_(probe) {}

    QCoro::Task<void> processRecording(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                       RecordingJobInput input, CancellationToken token) override {
        co_await input.encoding;
        auto turn = orchestrator.waitForTurn(flow, token);
        co_await std::move(turn);
        if (token.isCancelled()) co_return;
        auto paste = inserter_.insertViaClipboard(text);
        co_await std::move(paste);
        orchestrator.noteInsertion();
        auto submit = orchestrator.submitAfterInsert(flow, text, probe_.frontmostApplication(),
                                                     QDateTime::currentDateTime(), false, token);
        co_await std::move(submit);
        finished = true;
    }

    QString text = QStringLiteral("明天下午三點開會 see you there");
    bool finished = false;

private:
    ClipboardInserter& inserter_;
    TargetAppProbe& probe_;
};

bool focusIsReadable(std::int32_t pid) {
    auto future = desktopAccessibility().executor().run([pid] { return desktopAccessibility().focusedElement(pid).has_value(); });
    spinUntil([&] { return future.isFinished(); }, 10s);
    return future.isFinished() && future.result();
}

}  // namespace

class DictationKeysX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
        ASSERT_TRUE(field.start()) << "the text-field program did not start";
        QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", QString::number(field.windowId)});
        QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::number(field.windowId)});
        ASSERT_TRUE(spinUntil([&] { return focusIsReadable(field.pid); }, 10s)) << "the field never showed up on AT-SPI";
        ASSERT_TRUE(spinUntil([] { return currentActiveApp(AppLookup::desktop()).has_value(); }, 5s));
        const ActiveApp front = *currentActiveApp(AppLookup::desktop());
        ASSERT_EQ(front.pid, field.pid);
        probe.setFront(TargetApp{front.bundleID, front.displayName, front.pid, std::nullopt});

        ASSERT_TRUE(monitor.startEventTap());
        inserter = std::make_unique<ClipboardInserter>(desktopPasteboard(), *tap);
        submitter = std::make_unique<DesktopAutoSubmitter>(desktopAccessibility(), clock, *inserter);
        defaults.setValue(keys::onboardingCompleted, true);
        defaults.setValue(keys::screenContextEnabled, false);
        account.restore.open();
    }

    // The processor lives as long as the fixture, so a job still running at the end finds it.
    template <typename P>
    P& makeOrchestrator(std::unique_ptr<P> made) {
        P& processor = *made;
        ownedProcessor = std::move(made);
        RecordingOrchestrator::Dependencies d;
        d.clock = &clock;
        d.defaults = &defaults;
        d.recorder = &recorder;
        d.audio = &audio;
        d.account = &account;
        d.shell = &shell;
        d.panel = &panel;
        d.hotkeyMonitor = &hooks;
        d.focusTracker = &focusTracker;
        d.targetProbe = &probe;
        d.pasteboard = &pasteboard;
        d.processor = &processor;
        d.submitter = submitter.get();
        d.localization = [] { return LocalizationBundle(); };
        orchestrator = std::make_unique<RecordingOrchestrator>(d);
        orchestrator->setModeSource(&modes);
        orchestrator->setUp();
        return processor;
    }

    void startRecording() {
        orchestrator->hotkeyDown(clock.monotonicNow());
        ASSERT_EQ(orchestrator->state().kind, RecordingState::Kind::recording);
        spinUntil([] { return false; }, 400ms);  // longer than an accidental tap
    }

    static void type(const QString& key) { ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", key}), 0); }

    void TearDown() override {
        // Let a job still running finish before its neighbours go.
        if (orchestrator) spinUntil([&] { return orchestrator->jobs().empty(); }, 10s);
        orchestrator.reset();
    }

    Clock& clock = defaultClock();
    TextFieldProgram field;
    std::unique_ptr<KeyboardTap> tap = createDesktopKeyboardTap();
    GlobalHotkeyMonitor monitor{*tap};
    std::unique_ptr<ClipboardInserter> inserter;
    std::unique_ptr<DesktopAutoSubmitter> submitter;
    GlobalHotkeyMonitorHooks hooks{&monitor};
    TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeRecorder recorder{clock};
    FakeAudioControls audio;
    FakeAccount account;
    FakeShell shell;
    FakePanel panel{clock};
    FakeFocusTracker focusTracker;
    FakeTargetProbe probe{clock};
    FakeModeSource modes;
    FakePasteboard pasteboard;
    std::unique_ptr<FlowProcessor> ownedProcessor;
    std::unique_ptr<RecordingOrchestrator> orchestrator;
};

TEST_F(DictationKeysX11Test, DictationEndedWithReturnInsertsTheTextThenPressesReturn) {
    auto& processor = makeOrchestrator(std::make_unique<PastingProcessor>(*inserter, probe));
    LogCapture log;
    startRecording();

    // The user presses Return in the field while speaking.
    type("Return");
    ASSERT_TRUE(spinUntil([&] { return processor.finished; }, 15s)) << "the job never finished";
    ASSERT_TRUE(spinUntil([&] { return field.events.contains("combo Return"); }, 5s))
        << field.events.join(" | ").toStdString();
    spinUntil([] { return false; }, 300ms);  // a stray second Return would show by now

    EXPECT_EQ(field.text, processor.text);
    // One Return, the program's, after the text: the user's own never reached the field.
    EXPECT_EQ(field.events.count("combo Return"), 1) << field.events.join(" | ").toStdString();
    EXPECT_EQ(field.events.last(), "combo Return");
    EXPECT_EQ(field.events.indexOf("text " + processor.text), field.events.size() - 2);
    EXPECT_TRUE(log.contains("Enter during recording — stop, submit after insert", "Orchestrator"));
    EXPECT_TRUE(log.contains("Submit after insert: sent: value landed", "Orchestrator"));

    ASSERT_TRUE(spinUntil([&] { return orchestrator->state().kind == RecordingState::Kind::idle; }, 5s));
    // Once idle, Return belongs to the field again.
    type("Return");
    EXPECT_TRUE(spinUntil([&] { return field.events.count("combo Return") == 2; }, 5s));
}

// With no modifier the digits are everyday typing: taken while the user speaks, given back as
// soon as the recording stops, while its job still runs.
TEST_F(DictationKeysX11Test, BareDigitKeysSwitchModesOnlyWhileRecording) {
    defaults.setValue(keys::modeSwitchModifier, QStringLiteral("none"));
    modes.list("Chat", 0);
    modes.list("Code", 1);
    makeOrchestrator(std::make_unique<FakeProcessor>(clock)).defaultWorkTime = std::chrono::seconds(2);
    startRecording();

    type("2");
    type("z");
    ASSERT_TRUE(spinUntil([&] { return field.events.contains("combo Z"); }, 5s)) << "the field lost the focus";
    ASSERT_TRUE(spinUntil([&] { return orchestrator->manualOverrideMode().has_value(); }, 5s));
    EXPECT_EQ(orchestrator->manualOverrideMode()->name, "Code");
    EXPECT_FALSE(field.events.contains("combo 2")) << "the mode key was taken from the field";

    orchestrator->hotkeyDown(clock.monotonicNow());
    ASSERT_EQ(orchestrator->state().kind, RecordingState::Kind::processing);
    type("1");
    type("a");
    ASSERT_TRUE(spinUntil([&] { return field.events.contains("combo A"); }, 5s));
    EXPECT_TRUE(field.events.contains("combo 1")) << field.events.join(" | ").toStdString();
    EXPECT_EQ(orchestrator->state().kind, RecordingState::Kind::processing) << "typed while the job still ran";
    EXPECT_EQ(orchestrator->manualOverrideMode()->name, "Code");
}
