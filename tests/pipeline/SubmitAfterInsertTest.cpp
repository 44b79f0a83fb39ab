// Return pressed while a dictation runs: taken from the application, pressed for the user once
// the text is in, and only where the user was when they pressed it.
#include "support/PipelineHarness.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = RecordingState::Kind;
using Press = FakeAutoSubmitter::Press;

namespace {

// The process id 101 and the identifier equal FakeProcessor's default frontAfterPaste, so the
// application dictated into is also the one found in front after the paste.
const TargetApp notes{QStringLiteral("org.example.notes"), QStringLiteral("Notes"), 101, std::nullopt};

// One row of the table: its actions run in order on a fresh harness, and the remaining fields are
// compared once they have all run. Flow ids start at 1 in each harness, and the fake processor
// inserts "text 1" for flow 1.
struct ReturnCase {
    std::string name;
    std::vector<std::string> actions;
    std::vector<bool> taken;       // the answer to each Return, in order
    std::vector<Press> presses;    // Returns pressed for the user
    std::vector<quint64> inserted;
    QStringList logged;            // lines (or their beginnings) that must be in the log
    int stops = -1;                // captures stopped, when it matters
};

// Turns one action word into harness calls. Words with a colon carry their argument after it, so
// substr(6) skips "focus:" and substr(5) the five-character prefixes such as "wait:". The answer
// to a Return goes out through `taken` because gtest's FAIL() needs a function returning void.
void perform(PipelineHarness& h, const std::string& action, std::vector<bool>& taken) {
    if (action == "down") {
        // No drain here: during a recording, "down", "down" stops it and starts the next one in
        // the same turn, with no virtual time between them.
        h.pressHotkey();
    } else if (action == "enter" || action == "ctrl+enter") {
        // The answer comes back synchronously; the drain that follows runs the stop that a Return
        // during a recording only queues.
        taken.push_back(h.hotkeyMonitor.pressEnter(action == "ctrl+enter"));
        drainEvents();
    } else if (action == "enter+down") {
        // The hotkey stops the recording in the same turn, before the stop that Return queued.
        taken.push_back(h.hotkeyMonitor.pressEnter(false));
        h.pressHotkey();
        drainEvents();
    } else if (action == "esc") {
        h.hotkeyMonitor.pressEsc();
        drainEvents();
    } else if (action == "select") {
        // Has to come before "down" to count, since the probe is asked for the selection when the
        // recording starts.
        h.probe.selection = TargetSelection::ofText(QStringLiteral("the old sentence"));
    } else if (action == "no-front") {
        h.submitter.frontApp = false;
    } else if (action.rfind("focus:", 0) == 0) {
        // An anchor already made keeps its own copy of the old name, so changing the focus after
        // "enter" makes the two differ at insertion.
        h.submitter.focus = QString::fromStdString(action.substr(6));
    } else if (action.rfind("tail:", 0) == 0) {
        h.processor.tailTime = std::chrono::milliseconds(std::stoi(action.substr(5)));
    } else if (action == "silent") {
        h.orchestrator->startSilentInput();
    } else if (action.rfind("type:", 0) == 0) {
        h.viewModel().setTypingText(QString::fromStdString(action.substr(5)));
    } else if (action == "send") {
        h.viewModel().submitTyping();
        drainEvents();
    } else if (action.rfind("wait:", 0) == 0) {
        h.advance(std::chrono::milliseconds(std::stoi(action.substr(5))));
    } else {
        FAIL() << "unknown action " << action;
    }
}

}  // namespace

// Jobs take 1 s after the stop; the fake presses Return only while the focus is the anchor's.
TEST(SubmitAfterInsertTest, ReturnDuringADictationIsPressedAfterTheInsertion) {
    // Two rows by the clock. Two queued jobs: recording 1 stops at 1.0 s and recording 2 at 1.4 s,
    // so the texts are due at 2.0 s and 2.4 s; the Return at 1.4 s goes to job 2, and only "text
    // 2" gets a press. With a 500 ms tail: the text is in at 2.0 s and the Return comes at that
    // moment, while the job stays listed until 2.5 s, so the key is taken but its step has already
    // passed.
    const std::vector<ReturnCase> cases = {
        {"Return during a recording stops it and follows the text",
         {"down", "wait:1000", "enter", "wait:1000"},
         {true},
         {{"text 1", false}},
         {1},
         {"Enter during recording — stop, submit after insert",
          "Submit after insert: sent: value landed | match element | key Return"},
         1},
        {"Ctrl+Return during a recording asks for Ctrl+Return",
         {"down", "wait:1000", "ctrl+enter", "wait:1000"},
         {true},
         {{"text 1", true}},
         {1},
         {"Submit after insert: sent: value landed | match element | key ⌘Return"}},
        {"Ctrl+Return during processing",
         {"down", "wait:1000", "down", "wait:200", "ctrl+enter", "wait:800"},
         {true},
         {{"text 1", true}},
         {1},
         {"Enter during processing — submit after insert"}},
        {"with two jobs queued the newest one takes the request, the older inserts without Return",
         {"down", "wait:1000", "down", "down", "wait:400", "down", "enter", "wait:2000"},
         {true},
         {{"text 2", false}},
         {1, 2}},
        {"a press after the job's Return step is taken and changes nothing",
         {"tail:500", "down", "wait:1000", "down", "wait:1000", "enter", "wait:500"},
         {true},
         {},
         {1}},
        {"the user moved to another field before the paste: nothing is pressed",
         {"down", "wait:1000", "enter", "focus:search box", "wait:1000"},
         {true},
         {},
         {1},
         {"Submit after insert: skipped: focus changed since Enter ("}},
        {"no application in front at the press: identity unknown, nothing pressed",
         {"no-front", "down", "wait:1000", "enter", "wait:1000"},
         {true},
         {},
         {1},
         {"Submit after insert: skipped: identity unknown ("}},
        {"a rewrite of a selection takes the key but presses no Return",
         {"select", "down", "wait:1000", "enter", "wait:1000"},
         {true},
         {},
         {1}},
        {"a second press replaces the first with its own anchor",
         {"down", "wait:1000", "down", "focus:first field", "enter", "focus:second field", "enter", "wait:1000"},
         {true, true},
         {{"text 1", false}},
         {1}},
        {"Esc after Return cancels the job and its Return",
         {"down", "wait:1000", "enter", "esc", "wait:2000"},
         {true},
         {},
         {}},
        {"Return and the hotkey in one turn stop the recording once",
         {"down", "wait:1000", "enter+down", "wait:1000"},
         {true},
         {{"text 1", false}},
         {1},
         {},
         1},
        {"Return while idle, and again after the pipeline fell idle, goes to the application",
         {"enter", "down", "wait:1000", "enter", "wait:1000", "enter"},
         {false, true, false},
         {{"text 1", false}},
         {1}},
        {"Return while typing a silent input reaches the capsule's field",
         {"silent", "enter", "esc"},
         {false},
         {},
         {}},
        {"Return while only a silent input's job runs passes through, and it gets no Return",
         {"silent", "type:hello", "send", "enter", "wait:1000"},
         {false},
         {},
         {1}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the harness, so it captures the set-up and is destroyed after the
        // orchestrator.
        LogCapture log;
        PipelineHarness h;
        h.probe.setFront(notes);
        std::vector<bool> taken;
        for (const auto& action : c.actions) perform(h, action, taken);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(h.submitter.presses, c.presses);
        // Compared in insertion order, so {1, 2} also shows that the older job went first.
        EXPECT_EQ(h.processor.insertedIds(), c.inserted);
        for (const QString& line : c.logged) EXPECT_TRUE(log.contains(line, "Orchestrator")) << line.toStdString();
        if (c.stops >= 0) EXPECT_EQ(h.recorder.stopCount, c.stops);
        EXPECT_EQ(h.state(), Kind::idle);
        // An empty handler makes pressEnter() return false, which stands for the key reaching the
        // application.
        EXPECT_FALSE(h.hotkeyMonitor.onEnter) << "Return is left alone once idle";
    }
}

// The Return handler answers synchronously and records the request on the flow, but queues the
// stop for a later turn. The checks before the first drainEvents() therefore see the recording
// still open, and the drain is what moves it to processing.
TEST(SubmitAfterInsertTest, TheStopAfterReturnWaitsForTheKeyToBeAnswered) {
    PipelineHarness h;
    h.probe.setFront(notes);
    h.pressHotkey();
    h.advance(1s);
    ASSERT_TRUE(h.hotkeyMonitor.pressEnter(false));
    // Still inside the key's handling: nothing has stopped yet.
    EXPECT_EQ(h.state(), Kind::recording);
    EXPECT_EQ(h.recorder.stopCount, 0);
    ASSERT_TRUE(h.orchestrator->currentFlow()->submit.has_value());
    drainEvents();
    EXPECT_EQ(h.state(), Kind::processing);
    EXPECT_EQ(h.recorder.stopCount, 1);

    // A recording that ended before the queued stop ran is left alone; its request still holds.
    PipelineHarness cancelled;
    cancelled.probe.setFront(notes);
    cancelled.pressHotkey();
    cancelled.advance(1s);
    ASSERT_TRUE(cancelled.hotkeyMonitor.pressEnter(false));
    // Return, Esc and the new press share one turn, so the queued stop meets a recording other
    // than the one it was meant for and has to leave it running.
    cancelled.hotkeyMonitor.pressEsc();
    cancelled.pressHotkey();  // a new recording is current when the queued stop runs
    drainEvents();
    EXPECT_EQ(cancelled.state(), Kind::recording);
    EXPECT_EQ(cancelled.recorder.stopCount, 1) << "only the Esc stopped a capture";
}

// The insertion step's last stage on its own: what makes it press nothing, and the paste
// moment it hands on.
TEST(SubmitAfterInsertTest, SubmitStageActsOnlyOnAPlainInsertionThatAskedForIt) {
    struct Case {
        std::string name;
        bool request;
        QString text;
        bool rewrite;
        bool cancelled;
        bool pressed;
    };
    // The first row meets every condition for a press; each later row changes one of them, so a
    // failure names the condition that was missed.
    const std::vector<Case> cases = {
        {"asked for, text inserted", true, "hello", false, false, true},
        {"never asked for", false, "hello", false, false, false},
        {"a rewrite of a selection", true, "hello", true, false, false},
        {"nothing was inserted", true, "", false, false, false},
        {"the job was cancelled", true, "hello", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PipelineHarness h;
        auto flow = std::make_shared<DictationFlow>(7);
        // The anchor names the fake's default focus, which stays unchanged here, so submit()
        // itself finds no reason to skip.
        if (c.request) flow->submit = SubmitRequest{false, h.submitter.makeAnchor()};
        CancellationToken token;
        if (c.cancelled) token.cancel();
        // Pasted 200 ms ago by the wall clock.
        const QDateTime insertedAt = h.clock.wallNow().addMSecs(-200);
        await(h.orchestrator->submitAfterInsert(flow, c.text, FrontApplication{101, "org.example.notes"}, insertedAt,
                                                c.rewrite, token));
        EXPECT_EQ(h.submitter.presses.size(), c.pressed ? 1u : 0u);
        EXPECT_EQ(log.contains("Submit after insert:"), c.pressed);
        if (c.pressed) {
            ASSERT_EQ(h.submitter.pastedTimes.size(), 1u);
            // The wall-clock paste time is handed on as monotonic time: 200 ms before the wall
            // clock's now becomes 200 ms before the monotonic now.
            EXPECT_EQ(h.submitter.pastedTimes[0].sinceOrigin, h.clock.monotonicNow().sinceOrigin - Duration(200ms));
            EXPECT_FALSE(flow->submit.has_value()) << "a request is acted on once";
        }
    }
}
