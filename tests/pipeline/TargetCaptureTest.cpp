/*
 * Checks what a dictation learns about its target when it starts: the application, focus,
 * selection, mode, page address and screen text. Each test first sets the fake probe's answers and
 * delays, then presses the hotkey, moves virtual time and looks at the flow, the capsule's view
 * model, the panel's calls or the log. The delays place an answer before the stop, during
 * processing or after a cancel, which decides whether it reaches the capsule, the flow alone or
 * neither. Tests that cancel take the flow pointer beforehand, so the flow can still be read
 * afterwards.
 */
#include "support/PipelineHarness.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = RecordingState::Kind;

namespace {

const TargetApp editor{"org.example.Editor", "Example Editor", 501, std::nullopt};
const TargetApp browser{"org.example.Browser", "Example Browser", 502, std::nullopt};

}  // namespace

// The probe reads the application twice, as `active` and as `front`. Focus and selection may be
// read only if both name the same process and that process is not this program; otherwise the
// words of another window could end up in the flow.
TEST(TargetCaptureTest, FocusAndSelectionAreProbedOnlyInTheCapturedFrontApplication) {
    struct Case {
        std::string name;
        std::function<void(FakeTargetProbe&)> front;
        bool probed;
    };
    const std::vector<Case> cases = {
        {"the front application", [](FakeTargetProbe& p) { p.setFront(editor); }, true},
        {"this program is in front",
         [](FakeTargetProbe& p) {
             // The front process is this program's 4242 against the captured 501, while the
             // identifier is the editor's, so the process id has to decide.
             p.active = editor;
             p.front = FrontApplication{p.ownPid, editor.bundleID};
         },
         false},
        {"the front application changed between the two reads",
         [](FakeTargetProbe& p) {
             p.active = editor;
             p.front = FrontApplication{browser.processId, browser.bundleID};
         },
         false},
        {"no front application at all", [](FakeTargetProbe&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        c.front(h.probe);
        h.probe.focus.element = AccessibleRef{"element-7"};
        h.pressHotkey();
        const auto flow = h.orchestrator->currentFlow();
        ASSERT_TRUE(flow);
        // Recorded in every row, even where nothing is probed; in the last row both sides are
        // empty.
        EXPECT_EQ(flow->activeApp, h.probe.active);
        EXPECT_EQ(flow->startFocusTask.isValid(), c.probed);
        EXPECT_EQ(h.probe.selectionCalls.size(), c.probed ? 1u : 0u);
        if (c.probed) {
            EXPECT_EQ(h.probe.focusCalls, (std::vector<std::pair<qint64, bool>>{{editor.processId, true}}));
            // The fake answers within the same turn unless answerLater is set, so the task is done
            // without a drain. Checked first because its result is read next.
            ASSERT_TRUE(flow->startFocusTask.isFinished());
            EXPECT_EQ(flow->startFocusTask.result()->element, AccessibleRef{"element-7"});
        }
    }
}

// A combination hotkey's key is captured while down, and GTK programs and browsers show no
// focus meanwhile: the focus and the selection are read once it is up, and for a key held to
// talk, after a short wait.
TEST(TargetCaptureTest, FocusAndSelectionAreReadOnceTheCapturedKeyIsUp) {
    // Both runs find nothing read at 120 ms. Released: the key comes up then, and 10 ms more are
    // enough for the read. Held: still nothing at 120 + 270 = 390 ms, and the read has happened at
    // 400 ms, so the wait for the key has an upper bound.
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released after the press" : "held to talk");
        PipelineHarness h;
        h.probe.setFront(editor);
        h.probe.focus.element = AccessibleRef{"element-7"};
        h.probe.selection = TargetSelection::ofText("words");
        h.hotkeyMonitor.keyHeld = true;
        h.pressHotkey();
        h.advance(120ms);
        EXPECT_TRUE(h.probe.focusCalls.empty());
        EXPECT_TRUE(h.probe.selectionCalls.empty());
        if (released) {
            h.hotkeyMonitor.keyHeld = false;
            h.advance(10ms);
        } else {
            h.advance(270ms);
            EXPECT_TRUE(h.probe.focusCalls.empty());
            h.advance(10ms);
        }
        EXPECT_EQ(h.probe.focusCalls.size(), 1u);
        EXPECT_EQ(h.probe.selectionCalls.size(), 1u);
        EXPECT_TRUE(h.viewModel().isRewriteTarget());
        const auto flow = h.orchestrator->currentFlow();
        ASSERT_TRUE(flow && flow->startFocusTask.isFinished());
        EXPECT_EQ(flow->startFocusTask.result()->element, AccessibleRef{"element-7"});
    }
}

TEST(TargetCaptureTest, NoFrontApplicationStillRecordsAndSaysSo) {
    LogCapture log;
    PipelineHarness h;
    // With a default mode set, asking the mode source would give an answer; zero calls at the end
    // show that it was not asked.
    h.modes.defaultMode = "Default";
    h.dictate();
    EXPECT_TRUE(log.contains("Active app detection failed — no frontmost app found", "Orchestrator"));
    h.advance(1s);
    EXPECT_EQ(h.processor.insertedIds(), std::vector<quint64>{1});
    EXPECT_EQ(h.modes.calls, 0) << "no application, no mode";
}

TEST(TargetCaptureTest, SelectionMakesTheDictationARewrite) {
    struct Case {
        std::string name;
        TargetSelection selection;
        Duration delay;
        bool rewriteShown;  // the capsule marks a rewrite target
    };
    // The recording lasts 1 s. The first three selections are there at the press, so a text or an
    // over-long one marks the capsule while it records; the last arrives at 1.5 s, after the stop,
    // and is stored on the job without marking the capsule.
    const std::vector<Case> cases = {
        {"no selection", TargetSelection::none(), 0ms, false},
        {"selected text", TargetSelection::ofText("  some words\n"), 0ms, true},
        {"a selection too long to rewrite", TargetSelection::tooLong(1001), 0ms, true},
        {"selected text read after the stop", TargetSelection::ofText("late"), 1500ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        h.probe.setFront(editor);
        h.probe.selection = c.selection;
        h.probe.selectionDelay = c.delay;
        // Keeps the job alive from 1 s to 3 s. With the default 1 s it would end at 2 s, just when
        // jobs() is read below.
        h.processor.workTime[1] = 2s;
        h.dictate(1s);
        h.advance(1s);  // the late selection arrives while processing
        const auto& jobs = h.orchestrator->jobs();
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0]->selection, c.selection) << "stored whenever it arrives before the flow ends";
        // The reposition call serves as the sign that the capsule changed for a rewrite.
        EXPECT_EQ(h.panel.count("reposition"), c.rewriteShown ? 1 : 0);
    }

    // While recording the capsule shows the rewrite; a new dictation clears the mark.
    PipelineHarness h;
    h.probe.setFront(editor);
    h.probe.selection = TargetSelection::ofText("text");
    h.pressHotkey();
    EXPECT_TRUE(h.viewModel().isRewriteTarget());
    h.advance(1s);
    h.pressHotkey();
    // Set between the stop and the next start, so the second dictation finds no selection and any
    // mark left would be the first one's.
    h.probe.selection = TargetSelection::none();
    h.pressHotkey();
    EXPECT_FALSE(h.viewModel().isRewriteTarget());

    // A selection that arrives after the flow ended is dropped.
    PipelineHarness cancelled;
    cancelled.probe.setFront(editor);
    cancelled.probe.selection = TargetSelection::ofText("too late");
    // Esc comes at 0.5 s and the selection at 2 s; time then runs to 2.5 s, so the late answer has
    // arrived when the flow is checked.
    cancelled.probe.selectionDelay = 2s;
    cancelled.pressHotkey();
    const auto flow = cancelled.orchestrator->currentFlow();
    cancelled.advance(500ms);
    cancelled.hotkeyMonitor.pressEsc();
    cancelled.advance(2s);
    EXPECT_TRUE(flow->selection.isNone());
}

// The mode is resolved twice: at the press without an address, which can give only the
// application's binding, and again when the address arrives 200 ms later, where the site's binding
// wins over the application's.
TEST(TargetCaptureTest, ModeIsResolvedByApplicationThenByPageAddress) {
    PipelineHarness h;
    h.probe.setFront(browser);
    h.modes.appModes[browser.bundleID] = "Browsing";
    h.modes.siteModes["mail.example.com"] = "Mail";
    h.probe.url = "https://mail.example.com/inbox";
    h.probe.browserDelay = 200ms;

    h.pressHotkey();
    const auto flow = h.orchestrator->currentFlow();
    ASSERT_TRUE(flow->resolvedMode);
    EXPECT_EQ(flow->resolvedMode->mode.name, "Browsing");
    EXPECT_EQ(flow->resolvedMode->matchReason.kind, ModeMatchReason::Kind::appBinding);
    EXPECT_EQ(h.panel.calls.filter("update:recording").value(0), "update:recording:Browsing");

    h.advance(200ms);
    EXPECT_EQ(flow->activeApp->browserURL, std::optional<QString>("https://mail.example.com/inbox"));
    EXPECT_EQ(flow->resolvedMode->mode.name, "Mail");
    EXPECT_EQ(flow->resolvedMode->matchReason.kind, ModeMatchReason::Kind::urlBinding);
    EXPECT_EQ(h.viewModel().modeName(), std::optional<QString>("Mail"));
    EXPECT_FALSE(h.viewModel().modeIsManualOverride());

    // An address that arrives while processing updates the flow, not the capsule.
    PipelineHarness late;
    late.probe.setFront(browser);
    late.modes.appModes[browser.bundleID] = "Browsing";
    late.modes.siteModes["mail.example.com"] = "Mail";
    late.probe.url = "https://mail.example.com/";
    // The address comes at 1.5 s, after the stop at 1 s and before the job's end at 3 s; the
    // checks run at 1.6 s.
    late.probe.browserDelay = 1500ms;
    late.processor.workTime[1] = 2s;
    late.dictate(1s);
    late.advance(600ms);
    ASSERT_EQ(late.orchestrator->jobs().size(), 1u);
    EXPECT_EQ(late.orchestrator->jobs()[0]->resolvedMode->mode.name, "Mail");
    EXPECT_EQ(late.viewModel().modeName(), std::optional<QString>("Browsing")) << "the capsule keeps the mode it showed";
    EXPECT_EQ(late.panel.count("reposition"), 0);
}

TEST(TargetCaptureTest, ManualOverrideWinsAndSkipsTheAddressLookup) {
    PipelineHarness h;
    h.probe.setFront(browser);
    h.modes.appModes[browser.bundleID] = "Browsing";
    h.probe.url = "https://mail.example.com/";
    h.orchestrator->setManualOverrideMode(FakeModeSource::mode("Formal"));
    h.pressHotkey();
    const auto flow = h.orchestrator->currentFlow();
    ASSERT_TRUE(flow->resolvedMode);
    EXPECT_EQ(flow->resolvedMode->mode.name, "Formal");
    // A mode set by hand has no match reason of its own; the view model's modeIsManualOverride()
    // is what tells it from a real default.
    EXPECT_EQ(flow->resolvedMode->matchReason.kind, ModeMatchReason::Kind::defaultMode);
    EXPECT_TRUE(h.probe.browserCalls.empty());
    EXPECT_FALSE(flow->activeApp->browserURL.has_value());
    EXPECT_TRUE(h.viewModel().modeIsManualOverride());
    EXPECT_EQ(h.modes.calls, 0);

    // Without a model store nothing is resolved.
    PipelineHarness noStore;
    noStore.orchestrator->setModeSource(nullptr);
    noStore.probe.setFront(editor);
    noStore.pressHotkey();
    EXPECT_FALSE(noStore.orchestrator->currentFlow()->resolvedMode.has_value());
}

TEST(TargetCaptureTest, ScreenContextIsCapturedOnlyWhenTheSettingIsOn) {
    // The expected lines below show the application as <private>, which depends on private logging
    // being off.
    setPrivateLoggingEnabled(false);
    {
        LogCapture log;
        PipelineHarness h;
        h.probe.setFront(editor);
        h.probe.screenText = "Hello world";
        h.pressHotkey();
        EXPECT_TRUE(h.probe.screenTextCalls.empty());
        EXPECT_TRUE(log.contains("Screen context disabled | App: <private>"));
        EXPECT_FALSE(h.orchestrator->currentFlow()->screenContext.has_value());
    }
    {
        LogCapture log;
        PipelineHarness h;
        // The harness switches the setting off, so this has to turn it on before the press.
        h.defaults->setValue(keys::screenContextEnabled, true);
        h.probe.setFront(editor);
        h.probe.screenText = "Hello world";
        h.probe.screenTextDelay = 800ms;
        h.pressHotkey();
        EXPECT_EQ(h.probe.screenTextCalls, std::vector<QString>{editor.bundleID});
        EXPECT_TRUE(log.contains("Screen context enabled, capturing OCR..."));
        const auto flow = h.orchestrator->currentFlow();
        h.advance(800ms);
        EXPECT_EQ(flow->screenContext, std::optional<QString>("Hello world"));
        // "Hello world" has 11 characters: the log gives the length of the recognised text and not
        // the text.
        EXPECT_TRUE(log.contains("Screen context: 11 chars | App: <private>"));
    }
    {
        // The recognition ends after the dictation was cancelled: its text is dropped.
        LogCapture log;
        PipelineHarness h;
        h.defaults->setValue(keys::screenContextEnabled, true);
        h.probe.setFront(editor);
        h.probe.screenText = "Hello world";
        h.probe.screenTextDelay = 2s;
        h.pressHotkey();
        const auto flow = h.orchestrator->currentFlow();
        h.advance(500ms);
        h.hotkeyMonitor.pressEsc();
        h.advance(2s);
        EXPECT_FALSE(flow->screenContext.has_value());
        EXPECT_TRUE(log.contains("Screen context discarded — flow ended before OCR finished"));
    }
}

TEST(TargetCaptureTest, FlowStartKeepsTheTargetOutOfTheLog) {
    setPrivateLoggingEnabled(false);
    LogCapture log;
    PipelineHarness h;
    TargetApp app = browser;
    h.probe.setFront(app);
    // A site binding puts the host into the mode's match reason, so the host could reach the log
    // that way as well as through the address.
    h.modes.siteModes["private.example.org"] = "Notes";
    h.probe.url = "https://private.example.org/page";
    h.probe.browserDelay = 10ms;
    h.probe.selection = TargetSelection::ofText("secret selected words");
    h.pressHotkey();
    // The address is still missing in this line because the fake delivers it 10 ms after the
    // press.
    EXPECT_TRUE(log.contains("Active app — <private> | bundleID: <private> | browserURL: nil"));
    h.advance(1s);
    h.pressHotkey();
    for (const auto& line : log.lines()) {
        for (const QString& secret : {app.displayName, app.bundleID, QString("private.example.org"),
                                      QString("secret selected words")}) {
            EXPECT_FALSE(line.message.contains(secret)) << line.message.toStdString();
        }
    }
    EXPECT_EQ(h.probe.usage, std::vector<QString>{app.bundleID}) << "the screen-context use is counted";
}

TEST(TargetCaptureTest, CaptureStartsAtTheTriggerAndItsLatencyIsRecordedAtTheStop) {
    LogCapture log;
    PipelineHarness h;
    // Moves off the clock's starting time, so a trigger left at its default could not pass for the
    // press.
    h.clock.advance(5s);
    const MonoTime pressedAt = h.clock.monotonicNow();
    h.recorder.latency = CaptureStartLatency{12, 3, 4, 300, false};
    h.pressHotkey();
    ASSERT_EQ(h.recorder.triggers.size(), 1u);
    EXPECT_EQ(h.recorder.triggers[0], std::optional<MonoTime>(pressedAt));
    EXPECT_EQ(h.account.warmUps, 1);
    const auto flow = h.orchestrator->currentFlow();
    h.advance(1s);
    h.pressHotkey();
    // FakeRecorder gives a latency only while its capture is open, so this holds only if the
    // orchestrator asks before it calls stopCapture().
    EXPECT_EQ(flow->startLatency, h.recorder.latency);
    EXPECT_TRUE(log.contains("headGapMs=12 keyToDrainMs=3 uiPathMs=4 preRollMs=300 cold=false", "StartLatency"));

    // The capsule's confirm starts through the waiting gate with the time it was pressed.
    PipelineHarness confirm;
    confirm.clock.advance(7s);
    confirm.viewModel().confirm();
    test::drainEvents();
    ASSERT_EQ(confirm.recorder.triggers.size(), 1u);
    EXPECT_EQ(confirm.recorder.triggers[0], std::optional<MonoTime>(confirm.clock.monotonicNow()));
}

TEST(TargetCaptureTest, FocusChangesMakeTheCapsuleFollowOneQueryAtATime) {
    PipelineHarness h;
    h.pressHotkey();
    ASSERT_TRUE(h.focusTracker.running);
    // The first change asks the panel to follow and sets its in-flight flag, so the second is
    // dropped and the count stays 1. The fake does not finish a query by itself; the test clears
    // the flag, and the next change gets through.
    h.focusTracker.focusChanged();
    h.focusTracker.focusChanged();
    EXPECT_EQ(h.panel.count("follow"), 1);
    h.panel.inFlight = false;
    h.focusTracker.focusChanged();
    EXPECT_EQ(h.panel.count("follow"), 2);
}
