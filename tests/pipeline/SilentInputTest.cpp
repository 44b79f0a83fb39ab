// Silent input: the text is typed into the capsule and takes a transcript's road from there.
#include "support/PipelineHarness.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = RecordingState::Kind;

namespace {

// The application that the tests put in front; its bundle ID is also the key under which a mode is
// bound to it.
const TargetApp notes{QStringLiteral("org.example.notes"), QStringLiteral("Notes"), 101, std::nullopt};

// Builds a throwaway state with empty texts just to reach caseName(), so a failed comparison
// prints readable case names.
std::string kindName(Kind kind) { return RecordingState{kind, {}, {}, {}}.caseName().toStdString(); }

// The denied microphone turns the next hotkey press into an error notice.
void showMicrophoneError(PipelineHarness& h) {
    h.shell.microphone = MicrophoneAuthorization::denied;
    h.pressHotkey();
    // A failed ASSERT returns from this helper only; the calling test still goes on to its own
    // checks.
    ASSERT_EQ(h.state(), Kind::error);
}

// Goes through the view model as the capsule's field does, then drains the event queue so that
// work posted by the submit has run before the caller checks. Steps that take time, such as the
// paste, still wait for h.advance().
void typeAndSend(PipelineHarness& h, const QString& text) {
    h.viewModel().setTypingText(text);
    h.viewModel().submitTyping();
    drainEvents();
}

}  // namespace

// Each case gets a fresh harness. "before" brings the pipeline into a state, startSilentInput() is
// called once, "after" plays out whatever that call left waiting, and only then are the state, the
// panel calls and the log checked.
TEST(SilentInputTest, StartIsRefusedWaitsOrBeginsByWhatThePipelineIsDoing) {
    struct Case {
        std::string name;
        std::function<void(PipelineHarness&)> before;
        std::function<void(PipelineHarness&)> after;  // once startSilentInput() returned
        Kind expected;
        // True means exactly one showTyping call, false means none. In the already-typing case
        // that one call comes from "before", so a second start must not show the row again.
        bool typingShown;
        QString logged;    // empty: nothing in particular
        QString panelCall; // empty: nothing in particular
    };
    const std::vector<Case> cases = {
        {"onboarding not completed: nothing at all",
         [](PipelineHarness& h) { h.defaults->setValue(keys::onboardingCompleted, false); }, {}, Kind::idle, false, {}, {}},
        {"already typing: the typing row stays",
         [](PipelineHarness& h) { h.orchestrator->startSilentInput(); }, {}, Kind::typing, true,
         "Silent input already active", {}},
        {"recording", [](PipelineHarness& h) { h.pressHotkey(); }, {}, Kind::recording, false,
         "Silent input ignored — busy (錄音中⋯)", {}},
        {"processing", [](PipelineHarness& h) { h.dictate(); }, {}, Kind::processing, false,
         "Silent input ignored — busy (處理中⋯)", {}},
        {"an error notice while another dictation's job runs: refused with the job count",
         [](PipelineHarness& h) {
             // The dictation leaves a job running and the error notice then replaces the
             // processing state. The refusal therefore has to come from the job count, as an error
             // notice alone does not block the start.
             h.dictate();
             showMicrophoneError(h);
         },
         {}, Kind::error, false, "Silent input ignored — 1 background job(s) pending", {}},
        {"an error notice with no job left: the typing row replaces it",
         [](PipelineHarness& h) { showMicrophoneError(h); }, {}, Kind::typing, true, {}, {}},
        {"an update is required: its prompt instead",
         [](PipelineHarness& h) { h.shell.updateRequired = true; }, {}, Kind::prompt, false, {}, "prompt:需要更新"},
        {"nobody signed in: the sign-in prompt",
         [](PipelineHarness& h) { h.account.authenticated = false; }, {}, Kind::prompt, false, "Not authenticated",
         "prompt:請先登入"},
        {"the stored session is restored first, then it begins",
         [](PipelineHarness& h) { h.account.restore = Gate(); },
         [](PipelineHarness& h) {
             // The start is held at the closed gate, so the state is still idle until open() lets
             // the restore finish.
             EXPECT_EQ(h.state(), Kind::idle) << "nothing shows while the session comes back";
             h.account.restore.open();
             drainEvents();
         },
         Kind::typing, true, {}, {}},
        {"every check runs again after the restore",
         [](PipelineHarness& h) { h.account.restore = Gate(); },
         [](PipelineHarness& h) {
             // The requirement turns up only while the restore is pending, after the first round
             // of checks has let the start through. Getting its prompt shows that the earlier
             // answers are not reused.
             h.shell.updateRequired = true;
             h.account.restore.open();
             drainEvents();
         },
         Kind::prompt, false, {}, "prompt:需要更新"},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        h.probe.setFront(notes);
        c.before(h);
        // Capturing begins after "before", so a line logged by the set-up, such as the first start
        // of the already-typing case, cannot count for the call under test.
        LogCapture log;
        h.orchestrator->startSilentInput();
        if (c.after) c.after(h);
        EXPECT_EQ(kindName(h.state()), kindName(c.expected));
        EXPECT_EQ(h.panel.callsStartingWith("showTyping").size(), c.typingShown ? 1 : 0);
        if (!c.logged.isEmpty()) EXPECT_TRUE(log.contains(c.logged, "Orchestrator")) << c.logged.toStdString();
        if (!c.panelCall.isEmpty()) EXPECT_TRUE(h.panel.calls.contains(c.panelCall)) << h.panel.calls.join(", ").toStdString();
        if (!c.typingShown) EXPECT_FALSE(log.contains("Silent input started"));
    }
}

// Follows one text the whole way: the typing row appears, the trimmed text goes to the processor,
// the current flow becomes a job, and the paste brings the pipeline back to idle with its monitors
// released.
TEST(SilentInputTest, TypedTextIsInsertedIntoTheApplicationThatWasInFront) {
    LogCapture log;
    PipelineHarness h;
    h.probe.setFront(notes);
    // Keyed by the bundle ID of the application in front, which is how the start comes to log this
    // mode.
    h.modes.appModes[notes.bundleID] = "Notes";
    // Silent input reads no selection: the typed text is inserted, nothing is rewritten.
    h.probe.selection = TargetSelection::ofText(QStringLiteral("selected words"));
    h.defaults->setValue(keys::screenContextEnabled, true);
    h.probe.screenText = QStringLiteral("On screen");

    h.orchestrator->startSilentInput();
    EXPECT_EQ(h.state(), Kind::typing);
    EXPECT_TRUE(h.panel.calls.contains("showTyping:Notes"));
    EXPECT_TRUE(log.contains("Silent input started — target:"));
    EXPECT_TRUE(log.contains("| mode: Notes"));
    EXPECT_TRUE(h.probe.selectionCalls.empty());
    // While the user types, Esc and Enter are hooked and the focus is followed. The last two
    // checks of the test make sure that the Esc handler and the tracker are let go once the job is
    // done.
    EXPECT_TRUE(h.hotkeyMonitor.onEsc && h.hotkeyMonitor.onEnter && h.focusTracker.running);
    // No audio at all: no sound, no volume change, no capture.
    EXPECT_TRUE(h.audio.events.isEmpty()) << h.audio.events.join(", ").toStdString();
    EXPECT_TRUE(h.recorder.triggers.empty());
    // Gives the window's text time to arrive before the submit; a recognition that finishes later
    // is left out of the typed input.
    drainEvents();

    typeAndSend(h, QStringLiteral("\n  Buy milk\nand eggs \n\n"));
    EXPECT_EQ(h.state(), Kind::processing);
    EXPECT_TRUE(h.panel.calls.contains("update:processing:Notes"));
    EXPECT_TRUE(h.panel.calls.contains("releaseKeyboard"));
    ASSERT_EQ(h.processor.typed.size(), 1u);
    // Whitespace is cut at both ends only: the leading line break and two spaces and the trailing
    // space and line breaks go, while the break between the two lines stays.
    EXPECT_EQ(h.processor.typed[0].text, QStringLiteral("Buy milk\nand eggs"));
    EXPECT_EQ(h.processor.typed[0].screenContext, std::optional<QString>("On screen"));
    EXPECT_TRUE(h.processor.typed[0].selection.isNone());
    // The submit empties the current slot and puts the work into the job list, so from here on its
    // progress has to be looked for in jobs().
    EXPECT_EQ(h.orchestrator->currentFlow(), nullptr);
    EXPECT_EQ(h.orchestrator->jobs().size(), 1u);

    // Processing takes time on the harness's clock: without this step the state would stay at
    // processing and nothing would be pasted.
    h.advance(1s);
    EXPECT_EQ(h.processor.insertedIds(), std::vector<quint64>{1});
    EXPECT_TRUE(log.contains("Flow complete", "Orchestrator"));
    EXPECT_EQ(h.state(), Kind::idle);
    EXPECT_TRUE(h.orchestrator->jobs().empty());
    EXPECT_FALSE(h.hotkeyMonitor.onEsc);
    EXPECT_FALSE(h.focusTracker.running);
}

// Spaces, tabs and line breaks alone count as empty. Such a submit stops before the processor and
// makes no job, and the flow stays current with the raw text in place, so the user can simply go
// on typing.
TEST(SilentInputTest, AnEmptyFieldShakesTheCapsuleAndKeepsTyping) {
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\n\t \n")}) {
        SCOPED_TRACE(text.toStdString());
        PipelineHarness h;
        h.probe.setFront(notes);
        h.orchestrator->startSilentInput();
        typeAndSend(h, text);
        EXPECT_EQ(h.panel.count("shake"), 1);
        EXPECT_EQ(h.state(), Kind::typing);
        EXPECT_EQ(h.viewModel().typingText(), text) << "the field keeps what was typed";
        EXPECT_TRUE(h.processor.typed.empty());
        EXPECT_TRUE(h.orchestrator->jobs().empty());
        ASSERT_TRUE(h.orchestrator->currentFlow());
    }
}

// Whatever ends the typing, the text in the field must reach neither the processor nor the paste,
// and the flow must be marked as ended so that late results find nothing to update.
TEST(SilentInputTest, TypingEndsWithoutAJob) {
    struct Case {
        std::string name;
        std::function<void(PipelineHarness&)> end;
        Kind expected;
        QString logged;
    };
    const std::vector<Case> cases = {
        {"Esc", [](PipelineHarness& h) { h.hotkeyMonitor.pressEsc(); }, Kind::idle, "Silent input cancelled by user"},
        {"the capsule's cancel button", [](PipelineHarness& h) { h.viewModel().cancel(); }, Kind::idle,
         "Silent input cancelled by user"},
        {"the silent-input hotkey", [](PipelineHarness& h) { h.orchestrator->silentInputHotkey(); }, Kind::idle,
         "Silent input hotkey — cancelling typing"},
        {"the dictation hotkey starts a recording instead", [](PipelineHarness& h) { h.pressHotkey(); },
         Kind::recording, "Hotkey during silent input — cancelling typing, starting recording"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PipelineHarness h;
        h.probe.setFront(notes);
        h.defaults->setValue(keys::screenContextEnabled, true);
        h.probe.screenText = QStringLiteral("On screen");
        // Longer than the typing lasts here, so the recognition is still running when the flow
        // ends. The 3 s advance below then carries the clock past its finish.
        h.probe.screenTextDelay = 2s;
        h.orchestrator->startSilentInput();
        // Kept so that the flow's own fields can still be read after the orchestrator has moved on
        // from it.
        const DictationFlowPtr typing = h.orchestrator->currentFlow();
        ASSERT_TRUE(typing && typing->isTyping);
        h.viewModel().setTypingText(QStringLiteral("never sent"));

        c.end(h);
        drainEvents();
        EXPECT_EQ(kindName(h.state()), kindName(c.expected));
        EXPECT_TRUE(log.contains(c.logged, "Orchestrator"));
        EXPECT_TRUE(typing->isEnded);
        // Compared with the old flow rather than with null, because the dictation hotkey puts a
        // recording in its place.
        EXPECT_NE(h.orchestrator->currentFlow(), typing);
        h.advance(3s);
        EXPECT_FALSE(typing->screenContext.has_value()) << "a late recognition is dropped";
        EXPECT_TRUE(h.processor.typed.empty());
        EXPECT_TRUE(h.processor.inserted.empty());
    }
}

TEST(SilentInputTest, WindowTextCountsOnlyIfRecognisedBeforeTheSubmit) {
    struct Case {
        std::string name;
        Duration recognition;
        std::optional<QString> sent;
    };
    const std::vector<Case> cases = {
        {"recognised first", 500ms, QStringLiteral("On screen")},
        {"still recognising at the submit", 2s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        h.probe.setFront(notes);
        h.defaults->setValue(keys::screenContextEnabled, true);
        h.probe.screenText = QStringLiteral("On screen");
        h.probe.screenTextDelay = c.recognition;
        h.orchestrator->startSilentInput();
        // The submit comes 1 s after the start. A recognition of 500 ms is done by then and its
        // text is sent along; one of 2 s is not, and the submit goes ahead without it instead of
        // waiting.
        h.advance(1s);
        typeAndSend(h, QStringLiteral("Send the report"));
        ASSERT_EQ(h.processor.typed.size(), 1u);
        EXPECT_EQ(h.processor.typed[0].screenContext, c.sent);
        // Brings the clock to 4 s, past the 2 s recognition as well, so its late result must not
        // disturb the return to idle.
        h.advance(3s);
        EXPECT_EQ(h.state(), Kind::idle);
    }
}

// Separates two signs of the end: "Flow complete" is logged only for a real paste, while flowEnded
// is emitted once for each of these outcomes.
TEST(SilentInputTest, FlowCompleteOnlyWhenTheTextWasPasted) {
    struct Case {
        std::string name;
        // The two empty values differ: nullopt leaves the processor's usual result in place and
        // the text is pasted, whereas an empty string means that polishing returned nothing, so
        // there is nothing to insert.
        std::optional<QString> polished;
        bool cancel;
        bool pasted;
    };
    const std::vector<Case> cases = {
        {"pasted", std::nullopt, false, true},
        {"polishing left nothing to paste", QString(), false, false},
        {"cancelled while processing", std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PipelineHarness h;
        h.probe.setFront(notes);
        h.processor.polished = c.polished;
        // Connected before the start so that no emission can be missed, which the count of exactly
        // one relies on.
        QSignalSpy ended(h.orchestrator.get(), &RecordingOrchestrator::flowEnded);
        h.orchestrator->startSilentInput();
        typeAndSend(h, QStringLiteral("Call me back"));
        // The text is already submitted at this point, so Esc cancels a job in processing and not
        // the typing row.
        if (c.cancel) h.hotkeyMonitor.pressEsc();
        h.advance(2s);
        EXPECT_EQ(h.processor.inserted.size(), c.pasted ? 1u : 0u);
        EXPECT_EQ(log.contains("Flow complete", "Orchestrator"), c.pasted);
        EXPECT_EQ(ended.count(), 1) << "the flow is ended either way";
        EXPECT_EQ(h.state(), Kind::idle);
        EXPECT_TRUE(h.orchestrator->jobs().empty());
    }
}

// The hotkey starts typing from idle or over an error notice and is ignored while anything else is
// shown, except that during typing it cancels, as TypingEndsWithoutAJob checks. Its refusals say
// "hotkey ignored", which tells them apart in the log from those of startSilentInput().
TEST(SilentInputTest, SilentInputHotkeyByState) {
    struct Case {
        std::string name;
        std::function<void(PipelineHarness&)> before;
        Kind expected;
        // Matched as part of a line. The prompt case stops at the opening bracket, because the
        // status text that follows is the prompt's own title.
        QString logged;
    };
    const std::vector<Case> cases = {
        {"idle: starts typing", [](PipelineHarness&) {}, Kind::typing, "Silent input started"},
        {"an error notice: starts typing", [](PipelineHarness& h) { showMicrophoneError(h); }, Kind::typing,
         "Silent input started"},
        {"recording: ignored", [](PipelineHarness& h) { h.pressHotkey(); }, Kind::recording,
         "Silent input hotkey ignored — busy (錄音中⋯)"},
        {"processing: ignored", [](PipelineHarness& h) { h.dictate(); }, Kind::processing,
         "Silent input hotkey ignored — busy (處理中⋯)"},
        {"a prompt: ignored", [](PipelineHarness& h) { h.orchestrator->showSignInPrompt(); }, Kind::prompt,
         "Silent input hotkey ignored — busy ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        h.probe.setFront(notes);
        c.before(h);
        // Set up after "before", so only what this one hotkey press logs is looked at.
        LogCapture log;
        h.orchestrator->silentInputHotkey();
        EXPECT_EQ(kindName(h.state()), kindName(c.expected));
        EXPECT_TRUE(log.contains(c.logged, "Orchestrator")) << c.logged.toStdString();
    }
}
