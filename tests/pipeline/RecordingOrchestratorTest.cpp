/*
 * Exercises the RecordingOrchestrator through PipelineHarness, which joins it to fake hotkey,
 * recorder, processor, audio, panel, account and shell objects. A test typically sets the fakes'
 * fields, acts through a key, the capsule or the orchestrator, advances time, then checks the
 * state along with what the fakes recorded. Flows are numbered from 1 within a harness, so the ids
 * show which dictation was inserted and in which order. Separate scenarios get their own harness,
 * because jobs, held notices and recorded calls carry over within one. Table-driven tests add
 * SCOPED_TRACE so that a failure names its case.
 */
#include "support/PipelineHarness.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = RecordingState::Kind;

namespace {

// One user action and the state the pipeline must be in right after it.
struct Step {
    std::string action;
    Kind expected;
};

// A script played from a fresh harness. An empty inserted list is a check too: it demands that no
// text was inserted.
struct SequenceCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<quint64> inserted;  // flows whose text was inserted, in order
};

// Turns a script word into a call on the harness. After Esc and the capsule's buttons it drains
// the event loop, so that queued work has run before the caller reads the state. FAIL returns from
// this function only, so after an unknown word the caller still goes on to its state check.
void perform(PipelineHarness& h, const std::string& action) {
    if (action == "down") {
        h.pressHotkey();
    } else if (action == "hold:pressed") {
        h.hold(HoldKeyPhase::pressed);
    } else if (action == "hold:began") {
        h.hold(HoldKeyPhase::began);
    } else if (action == "hold:ended") {
        h.hold(HoldKeyPhase::ended);
    } else if (action == "hold:aborted") {
        h.hold(HoldKeyPhase::aborted);
    } else if (action == "esc") {
        h.hotkeyMonitor.pressEsc();
        test::drainEvents();
    } else if (action == "capsule:cancel") {
        h.viewModel().cancel();
        test::drainEvents();
    } else if (action == "capsule:confirm") {
        h.viewModel().confirm();
        test::drainEvents();
    } else if (action.rfind("wait:", 0) == 0) {
        // The number after the five characters of "wait:" is in milliseconds, so "wait:299"
        // advances by 299 ms. std::stoi throws if no number follows.
        h.advance(std::chrono::milliseconds(std::stoi(action.substr(5))));
    } else {
        FAIL() << "unknown action " << action;
    }
}

// Wraps the kind in a state with empty fields just to reach caseName, so that failures print a
// name instead of an enum number.
std::string kindName(Kind kind) { return RecordingState{kind, {}, {}, {}}.caseName().toStdString(); }

}  // namespace

// Jobs take 1 s after the stop (the fake processor's default).
TEST(RecordingOrchestratorTest, HotkeySequencesMoveThroughRecordingProcessingAndIdle) {
    // Waits are relative, so overlapping jobs need adding up. In the case with a press while
    // processing, job 1 starts at 1000 and ends at 2000, the second recording runs from 1200 to
    // 2200, and job 2 ends at 3200, which gives {1, 2}. In the last case the short tap ends at
    // 1100, and the remaining 900 ms bring job 1 to its end at 2000. The split into 999 and 1 in
    // the first case pins the end of the job to the millisecond.
    const std::vector<SequenceCase> cases = {
        {"tap starts, tap stops, the job inserts and the pipeline falls idle",
         {{"down", Kind::recording}, {"wait:1000", Kind::recording}, {"down", Kind::processing},
          {"wait:999", Kind::processing}, {"wait:1", Kind::idle}},
         {1}},
        {"hold to talk: the release stops",
         {{"hold:pressed", Kind::idle}, {"hold:began", Kind::recording}, {"wait:1500", Kind::recording},
          {"hold:ended", Kind::processing}, {"wait:1000", Kind::idle}},
         {1}},
        {"a hold begun during a tapped recording stops it on release",
         {{"down", Kind::recording}, {"wait:800", Kind::recording}, {"hold:pressed", Kind::recording},
          {"hold:began", Kind::recording}, {"wait:400", Kind::recording}, {"hold:ended", Kind::processing},
          {"wait:1000", Kind::idle}},
         {1}},
        {"an aborted hold cancels the recording it started",
         {{"hold:pressed", Kind::idle}, {"hold:began", Kind::recording}, {"wait:700", Kind::recording},
          {"hold:aborted", Kind::idle}, {"wait:5000", Kind::idle}},
         {}},
        {"Esc cancels a recording",
         {{"down", Kind::recording}, {"wait:2000", Kind::recording}, {"esc", Kind::idle}, {"wait:5000", Kind::idle}},
         {}},
        {"the capsule's cancel during processing drops the job",
         {{"down", Kind::recording}, {"wait:1000", Kind::recording}, {"down", Kind::processing},
          {"wait:500", Kind::processing}, {"capsule:cancel", Kind::idle}, {"wait:5000", Kind::idle}},
         {}},
        {"the capsule's confirm stops the recording",
         {{"down", Kind::recording}, {"wait:1000", Kind::recording}, {"capsule:confirm", Kind::processing},
          {"wait:1000", Kind::idle}},
         {1}},
        {"a press while processing records beside the job; the pipeline stays recording when it ends",
         {{"down", Kind::recording}, {"wait:1000", Kind::recording}, {"down", Kind::processing},
          {"wait:200", Kind::processing}, {"down", Kind::recording}, {"wait:1000", Kind::recording},
          {"down", Kind::processing}, {"wait:1000", Kind::idle}},
         {1, 2}},
        {"Esc during a second recording cancels only that recording, a second Esc the job",
         {{"down", Kind::recording}, {"wait:1000", Kind::recording}, {"down", Kind::processing},
          {"down", Kind::recording}, {"wait:400", Kind::recording}, {"esc", Kind::processing},
          {"esc", Kind::idle}, {"wait:5000", Kind::idle}},
         {}},
        {"Esc is not taken while idle",
         {{"esc", Kind::idle}, {"capsule:cancel", Kind::idle}},
         {}},
        {"shorter than 0.3 s is an accidental tap",
         {{"down", Kind::recording}, {"wait:299", Kind::recording}, {"down", Kind::idle}, {"wait:5000", Kind::idle}},
         {}},
        {"exactly 0.3 s is kept",
         {{"down", Kind::recording}, {"wait:300", Kind::recording}, {"down", Kind::processing},
          {"wait:1000", Kind::idle}},
         {1}},
        {"a short tap while a job runs falls back to processing",
         {{"down", Kind::recording}, {"wait:1000", Kind::recording}, {"down", Kind::processing},
          {"down", Kind::recording}, {"wait:100", Kind::recording}, {"down", Kind::processing},
          {"wait:900", Kind::idle}},
         {1}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            perform(h, c.steps[i].action);
            // Checking after each step, not just at the end, catches a wrong intermediate state
            // that a later step would cover up.
            EXPECT_EQ(kindName(h.state()), kindName(c.steps[i].expected))
                << "after step " << i << " (" << c.steps[i].action << ")";
        }
        EXPECT_EQ(h.processor.insertedIds(), c.inserted);
        // Every script above ends in idle. If one did not, its last step has already failed, and
        // these cleanup checks would only add noise.
        if (h.state() == Kind::idle) {
            EXPECT_TRUE(h.orchestrator->jobs().empty());
            EXPECT_EQ(h.viewModel().backgroundJobCount(), 0);
            EXPECT_FALSE(h.focusTracker.running) << "key handlers are disarmed when idle";
            // An Esc handler left installed while idle would keep taking the key from the
            // application in front.
            EXPECT_FALSE(h.hotkeyMonitor.onEsc);
        }
    }
}

TEST(RecordingOrchestratorTest, AccidentalTapIsLoggedAndDiscardedWithoutAJob) {
    LogCapture log;
    PipelineHarness h;
    // 290 ms is 10 ms under the threshold. The recording is dropped before encoding, so both the
    // processor and the encoder stay untouched.
    h.dictate(290ms);
    EXPECT_TRUE(log.contains("Accidental tap (0.29s < 0.3s), discarding", "Orchestrator"));
    EXPECT_TRUE(h.processor.started.empty());
    EXPECT_EQ(h.recorder.encodeCount, 0);
    EXPECT_EQ(h.panel.calls.back(), "dismiss:animated");

    // Exactly the threshold goes on, with its duration.
    h.dictate(300ms);
    h.advance(2s);
    // Asserted rather than expected because the next line indexes the first element. A size of one
    // also shows that the discarded tap left no duration behind.
    ASSERT_EQ(h.processor.durations.size(), 1u);
    EXPECT_EQ(h.processor.durations[0], Duration(300ms));
}

TEST(RecordingOrchestratorTest, StopSoundAndVolumeOnlyWhereTheyBelong) {
    PipelineHarness h;
    h.pressHotkey();
    // The list is compared whole, so the order counts: the microphone is warmed first, and the
    // volume is lowered after the start sound has been requested.
    EXPECT_EQ(h.audio.events, (QStringList{"prewarm", "sound:start", "volume:lower"}));
    h.advance(1s);

    // A cancel restores the volume but plays nothing and stops the capture without a job.
    h.audio.events.clear();
    h.hotkeyMonitor.pressEsc();
    EXPECT_EQ(h.audio.count("sound:stop"), 0);
    EXPECT_EQ(h.audio.count("sound:error"), 0);
    // At least one restore is required; a repeated one is accepted here.
    EXPECT_GE(h.audio.count("volume:restore"), 1);
    EXPECT_FALSE(h.recorder.open);
    EXPECT_EQ(h.recorder.encodeCount, 0);

    // A stop without audio still plays the stop sound, then falls back to idle.
    LogCapture log;
    // The recording lasts 1 s, well over the tap threshold, so the fall to idle comes from the
    // missing audio and not from the accidental-tap rule.
    h.recorder.yieldsNoAudio = true;
    h.audio.events.clear();
    h.dictate(1s);
    EXPECT_EQ(h.audio.count("sound:stop"), 1);
    EXPECT_TRUE(log.contains("No audio data captured"));
    EXPECT_EQ(h.state(), Kind::idle);

    // Cancel while idle touches nothing.
    h.audio.events.clear();
    h.panel.calls.clear();
    // Both logs were cleared just before, so any sound, volume change or panel call made by an
    // idle cancel would show up.
    h.orchestrator->cancelDictation();
    EXPECT_TRUE(h.audio.events.isEmpty());
    EXPECT_TRUE(h.panel.calls.isEmpty());
}

TEST(RecordingOrchestratorTest, HoldControllerOwnsTheRecordingStartedByAPress) {
    PipelineHarness h;
    h.pressHotkey();
    // Stops the test when there is no press, since the next two lines dereference the optional.
    ASSERT_TRUE(h.holdController.press().has_value());
    EXPECT_EQ(h.holdController.press()->kind, HotkeyHoldPress::Kind::owns);
    // The press must carry the id of the flow that is current now, because that id ties a later
    // release of the key to this recording.
    EXPECT_EQ(h.holdController.press()->recordingID, h.orchestrator->currentFlow()->id);

    // A press that starts nothing (refused start) releases the warmed microphone.
    PipelineHarness refused;
    refused.account.authenticated = false;
    refused.pressHotkey();
    EXPECT_FALSE(refused.holdController.press().has_value());
    EXPECT_EQ(refused.audio.count("releasePrewarm"), 1);

    // A Bluetooth input is not warmed by merely touching the key.
    PipelineHarness bluetooth;
    bluetooth.audio.bluetooth = true;
    bluetooth.hold(HoldKeyPhase::pressed);
    EXPECT_EQ(bluetooth.audio.count("prewarm"), 0);
    bluetooth.audio.bluetooth = false;
    // The count is cumulative and was still 0, so the single warm-up comes from this second touch
    // with the ordinary input.
    bluetooth.hold(HoldKeyPhase::pressed);
    EXPECT_EQ(bluetooth.audio.count("prewarm"), 1);
}

namespace {

// One way to break the start conditions and the outcome of a single hotkey press. setUp changes
// only what the case is about; the last case changes nothing and so proves that the harness
// defaults pass the whole gate.
struct GateCase {
    std::string name;
    std::function<void(PipelineHarness&)> setUp;
    Kind state;
    QString statusText;       // the tray's status line afterwards
    QString prompt;           // title of the prompt shown, empty for none
    bool recording;
};

}  // namespace

TEST(RecordingOrchestratorTest, StartGateChecksInOrderAndShowsEachRefusal) {
    // Cases with several faults at once fix the order of the checks, since only the earliest
    // refusal shows: onboarding, then update, then sign-in, then microphone. With an update
    // required and nobody signed in, for example, the prompt must be about the update.
    const std::vector<GateCase> cases = {
        {"onboarding first: nothing at all, whatever else is wrong",
         [](PipelineHarness& h) {
             h.defaults->setValue(keys::onboardingCompleted, false);
             h.shell.updateRequired = true;
             h.account.authenticated = false;
         },
         Kind::idle, "就緒", "", false},
        {"required update before sign-in",
         [](PipelineHarness& h) {
             h.shell.updateRequired = true;
             h.account.authenticated = false;
         },
         Kind::prompt, "需要更新", "需要更新", false},
        {"required update already downloaded",
         [](PipelineHarness& h) {
             h.shell.updateRequired = true;
             h.shell.readyToInstall = true;
         },
         Kind::prompt, "需要重新啟動", "需要重新啟動", false},
        {"signed out",
         [](PipelineHarness& h) { h.account.authenticated = false; }, Kind::prompt, "請先登入", "請先登入", false},
        {"signed out and microphone denied: sign-in comes first",
         [](PipelineHarness& h) {
             h.account.authenticated = false;
             h.shell.microphone = MicrophoneAuthorization::denied;
         },
         Kind::prompt, "請先登入", "請先登入", false},
        {"microphone denied",
         [](PipelineHarness& h) { h.shell.microphone = MicrophoneAuthorization::denied; }, Kind::error,
         "錯誤：找不到可用的麥克風", "", false},
        {"microphone restricted",
         [](PipelineHarness& h) { h.shell.microphone = MicrophoneAuthorization::restricted; }, Kind::error,
         "錯誤：找不到可用的麥克風", "", false},
        {"everything allowed", [](PipelineHarness&) {}, Kind::recording, "錄音中⋯", "", true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        c.setUp(h);
        // Cleared after setUp, so whatever the panel records from here on was caused by the press.
        h.panel.calls.clear();
        h.pressHotkey();
        EXPECT_EQ(kindName(h.state()), kindName(c.state));
        EXPECT_EQ(h.orchestrator->statusText(), c.statusText);
        const QStringList prompts = h.panel.callsStartingWith("prompt:");
        // Comparing whole lists also rejects a second prompt, and any prompt at all where the case
        // expects none.
        EXPECT_EQ(prompts, c.prompt.isEmpty() ? QStringList() : QStringList{"prompt:" + c.prompt});
        EXPECT_EQ(h.orchestrator->isBlockingPrompt(), !c.prompt.isEmpty()) << "every gate prompt blocks";
        EXPECT_EQ(h.recorder.triggers.size(), c.recording ? 1u : 0u);
        EXPECT_EQ(h.audio.count("sound:start"), c.recording ? 1 : 0);
        if (c.state == Kind::error) {
            EXPECT_TRUE(h.panel.calls.isEmpty()) << "a microphone refusal leaves the capsule alone";
        }
    }
}

TEST(RecordingOrchestratorTest, GatePromptsBlockTheHotkeyAndRunTheirAction) {
    PipelineHarness h;
    h.account.authenticated = false;
    h.pressHotkey();
    ASSERT_EQ(h.state(), Kind::prompt);

    // While a gate prompt is up, a press shakes it instead of running the gate again, so the
    // prompt stays and nothing starts.
    h.pressHotkey();
    EXPECT_EQ(h.panel.count("shake"), 1);
    EXPECT_EQ(h.state(), Kind::prompt);

    h.panel.promptAction();
    EXPECT_EQ(h.account.signIns, std::vector<bool>{false});

    // Closed by the user: back to idle, and the next press starts once signed in.
    h.panel.closePrompt();
    EXPECT_EQ(h.state(), Kind::idle);
    EXPECT_FALSE(h.orchestrator->isBlockingPrompt());
    // The gate is evaluated anew on each press, so signing in is enough to let the next one
    // through.
    h.account.authenticated = true;
    h.pressHotkey();
    EXPECT_EQ(h.state(), Kind::recording);

    // The two update prompts act differently. Without a download, showing the prompt starts a
    // background check and its action opens the main window. With one ready, as in the next block,
    // no check is made and the action installs.
    PipelineHarness update;
    update.shell.updateRequired = true;
    update.pressHotkey();
    EXPECT_EQ(update.shell.backgroundChecks, 1);
    update.panel.promptAction();
    EXPECT_EQ(update.shell.mainWindowShows, 1);

    PipelineHarness ready;
    ready.shell.updateRequired = true;
    ready.shell.readyToInstall = true;
    ready.pressHotkey();
    EXPECT_EQ(ready.shell.backgroundChecks, 0);
    ready.panel.promptAction();
    EXPECT_EQ(ready.shell.installs, std::vector<bool>{true});

    // An install without an updater: no check, no "preparing" that never ends; the prompt says how
    // to update, and its action leads to the main window's explanation.
    PipelineHarness manual;
    manual.shell.updateRequired = true;
    manual.shell.updatesItself = false;
    manual.pressHotkey();
    EXPECT_EQ(manual.shell.backgroundChecks, 0);
    EXPECT_EQ(manual.orchestrator->state(), RecordingState::prompt("需要更新", "用套件管理員更新", "更新"));
    manual.panel.promptAction();
    EXPECT_EQ(manual.shell.mainWindowShows, 1);
}

// A prompt shown while jobs run takes Esc for itself; once it is closed, Esc cancels the jobs
// again, by the prompt's close button or by Esc itself.
TEST(RecordingOrchestratorTest, EscCancelsTheRunningJobsAgainOnceAPromptIsClosed) {
    for (const bool closedByEsc : {false, true}) {
        SCOPED_TRACE(closedByEsc ? "closed with Esc" : "closed with its button");
        PipelineHarness h;
        // Five seconds keep the job running while the prompt is shown and closed. The 6 s advance
        // near the end outlasts it, so a job that was not cancelled would have inserted by then.
        h.processor.defaultWorkTime = std::chrono::seconds(5);
        h.dictate(1s);
        ASSERT_EQ(h.state(), Kind::processing);
        h.account.authenticated = false;
        h.pressHotkey();
        ASSERT_EQ(h.state(), Kind::prompt);
        if (closedByEsc) {
            ASSERT_TRUE(h.hotkeyMonitor.pressEsc());
            test::drainEvents();
        } else {
            h.panel.closePrompt();
        }
        // Closing the prompt must return to processing, not idle, because the job is still listed.
        // Otherwise there would be nothing for the next Esc to cancel.
        ASSERT_EQ(h.state(), Kind::processing);

        EXPECT_TRUE(h.hotkeyMonitor.pressEsc()) << "Esc went to the application instead";
        test::drainEvents();
        h.advance(6s);
        EXPECT_TRUE(h.processor.inserted.empty()) << "the job was not cancelled";
        EXPECT_EQ(h.state(), Kind::idle);
    }
}

TEST(RecordingOrchestratorTest, StartWaitsForTheSessionRestoreOnce) {
    LogCapture log;
    PipelineHarness h;
    // The fresh gate is closed, so a start waits on it until open is called.
    h.account.restore = Gate();  // not restored yet
    h.pressHotkey();
    h.pressHotkey();
    EXPECT_TRUE(log.contains("Start already pending session restore — ignoring hotkey"));
    EXPECT_TRUE(h.orchestrator->isStartPendingRestore());
    EXPECT_EQ(h.state(), Kind::idle) << "nothing shows while waiting";
    EXPECT_TRUE(h.panel.callsStartingWith("showRecording").isEmpty());

    // Opening the gate resumes the one waiting start. The second press was ignored instead of
    // queued, hence a single recorder trigger.
    h.account.restore.open();
    EXPECT_EQ(h.state(), Kind::recording);
    EXPECT_EQ(h.recorder.triggers.size(), 1u) << "two presses, one recording";
    EXPECT_FALSE(h.orchestrator->isStartPendingRestore());

    // A start superseded while it waited: the pipeline showed a prompt meanwhile.
    PipelineHarness superseded;
    superseded.account.restore = Gate();
    superseded.pressHotkey();
    // With nothing recording, this shows its prompt at once. The resumed start then no longer
    // finds the state it left and gives up.
    superseded.orchestrator->hotkeyUnavailable();
    ASSERT_EQ(superseded.state(), Kind::prompt);
    superseded.account.restore.open();
    EXPECT_TRUE(log.contains("Start superseded while awaiting session restore — ignoring"));
    EXPECT_TRUE(superseded.recorder.triggers.empty());
    // The pending flag has to clear on the abandoned path too, or later presses would be ignored
    // as if a start were still waiting.
    EXPECT_FALSE(superseded.orchestrator->isStartPendingRestore());
}

TEST(RecordingOrchestratorTest, MicrophonePermissionIsAskedOnceAndARefusalIsAnError) {
    PipelineHarness h;
    // An undecided permission makes the press ask and stay idle. The recording starts from the
    // answer, without a second press.
    h.shell.microphone = MicrophoneAuthorization::notDetermined;
    h.pressHotkey();
    EXPECT_EQ(h.shell.microphoneRequests, 1);
    EXPECT_EQ(h.state(), Kind::idle);
    h.shell.microphoneAnswer.open();
    EXPECT_EQ(h.state(), Kind::recording) << "allowed: the recording starts after the answer";

    PipelineHarness refused;
    refused.shell.microphone = MicrophoneAuthorization::notDetermined;
    refused.shell.grantMicrophone = false;
    refused.pressHotkey();
    refused.shell.microphoneAnswer.open();
    EXPECT_EQ(refused.orchestrator->state(), RecordingState::error("找不到可用的麥克風"));
    // The refusal has been remembered as denied, so this press fails directly and the request
    // count stays at one.
    refused.pressHotkey();
    EXPECT_EQ(refused.shell.microphoneRequests, 1) << "the next press lands in the denied branch";
    EXPECT_EQ(refused.state(), Kind::error);
}

namespace {

// Selects the orchestrator call that leaves the notice. deferNotice takes the job's cancellation
// token and drops the notice if other jobs are listed or a recording is current; keepNotice holds
// it until it can be shown.
enum class How { keep, defer };

// Notices left by a single job, and what the user gets once the pipeline falls idle. Their order
// matters, because some cases check that a later notice loses to an earlier one.
struct NoticeCase {
    std::string name;
    std::vector<std::pair<How, JobNotice>> notices;  // left by the one job, in order
    Kind state;
    QStringList panelEnd;  // what the capsule was last asked to show
    int errorSounds;
};

}  // namespace

TEST(RecordingOrchestratorTest, TheOneNoticeShownAtIdleIsChosenByPriority) {
    // The cases rank the notices: accessibility over copy fallback, copy fallback over error,
    // error over lost microphone, lost microphone over low volume. Between two errors the later
    // wins, so "a" followed by "b" shows b. An error also beats no speech in either order, so rank
    // decides there and not arrival.
    const std::vector<NoticeCase> cases = {
        {"no notice: the capsule hides", {}, Kind::idle, {"dismiss:animated"}, 0},
        {"no speech", {{How::defer, JobNotice::noSpeech()}}, Kind::idle, {"notice:沒有聽到說話內容:neutral:2000"}, 0},
        {"low volume", {{How::defer, JobNotice::lowVolume()}}, Kind::idle,
         {"notice:講話有點小聲，靠近麥克風一點:neutral:2000"}, 0},
        {"the microphone went away", {{How::keep, JobNotice::microphoneLost()}}, Kind::idle,
         {"notice:麥克風中斷了，已保留錄到的內容:neutral:3000"}, 0},
        {"quiet audio does not hide the lost microphone",
         {{How::keep, JobNotice::microphoneLost()}, {How::defer, JobNotice::lowVolume()}}, Kind::idle,
         {"notice:麥克風中斷了，已保留錄到的內容:neutral:3000"}, 0},
        {"the job's failure says more than the lost microphone",
         {{How::keep, JobNotice::microphoneLost()}, {How::keep, JobNotice::error("boom")}}, Kind::error,
         {"notice:boom:error:3000"}, 1},
        {"an error replaces no speech", {{How::defer, JobNotice::noSpeech()}, {How::keep, JobNotice::error("boom")}},
         Kind::error, {"notice:boom:error:3000"}, 1},
        {"no speech does not replace an error",
         {{How::keep, JobNotice::error("boom")}, {How::defer, JobNotice::noSpeech()}}, Kind::error,
         {"notice:boom:error:3000"}, 1},
        {"of two errors the later wins", {{How::keep, JobNotice::error("a")}, {How::keep, JobNotice::error("b")}},
         Kind::error, {"notice:b:error:3000"}, 1},
        {"a copy fallback replaces an error",
         {{How::keep, JobNotice::error("a")}, {How::keep, JobNotice::copyFallback("text")}}, Kind::prompt,
         {"prompt:已切換 App，文字已複製"}, 0},
        {"an unsure copy fallback", {{How::keep, JobNotice::copyFallbackUnsure("text")}}, Kind::prompt,
         {"prompt:已切換 App，文字已複製，不確定是否已貼上"}, 0},
        {"nothing replaces accessibility",
         {{How::keep, JobNotice::accessibility()}, {How::keep, JobNotice::copyFallback("t")},
          {How::keep, JobNotice::error("e")}},
         Kind::prompt, {"prompt:需要輔助使用權限"}, 0},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        // Runs for flow 1 after its insertion and before the pipeline falls idle, so the notices
        // are in place when one is chosen. The reference to c stays valid because the harness
        // lives within the same loop pass.
        h.processor.afterInsert[1] = [&c](RecordingOrchestrator& o, const DictationFlowPtr&, const CancellationToken& t) {
            for (const auto& [how, notice] : c.notices) {
                if (how == How::keep) {
                    o.keepNotice(notice);
                } else {
                    o.deferNotice(notice, t);
                }
            }
        };
        h.dictate();
        // Drops the calls made by recording and stopping. The 1 s that follows finishes the job,
        // so the list compared below holds what falling idle did and nothing else.
        h.panel.calls.clear();
        h.advance(1s);
        EXPECT_EQ(kindName(h.state()), kindName(c.state));
        EXPECT_EQ(h.panel.calls, c.panelEnd);
        // The error sound belongs to showing an error, not to leaving one: an error replaced by a
        // copy fallback plays none.
        EXPECT_EQ(h.audio.count("sound:error"), c.errorSounds);
        EXPECT_FALSE(h.orchestrator->deferredNotice().has_value()) << "showing takes the notice out";
    }
}

// The microphone going away ends a recording under way: what it recorded is processed and
// inserted like any dictation, and the capsule then says why the recording ended. At any other
// time it changes nothing.
TEST(RecordingOrchestratorTest, ALostMicrophoneEndsTheRecordingAndKeepsWhatItHas) {
    // The notice says whether anything was kept: a recording without speech, one lost before a
    // tap's length, or one whose recorder hands back no audio at all keeps nothing.
    const struct {
        const char* name;
        // 2 s is over the 0.3 s tap threshold and 100 ms is under it, so the shorter recording is
        // discarded even though it had speech.
        Duration recorded;
        bool speech;
        bool audio;
        std::vector<quint64> inserted;
        const char* notice;
    } cases[] = {
        {"speech recorded", 2s, true, true, {1}, "notice:麥克風中斷了，已保留錄到的內容:neutral:3000"},
        {"no speech recorded", 2s, false, true, {}, "notice:麥克風中斷了，沒有錄到可保留的內容:neutral:3000"},
        {"lost at once", 100ms, true, true, {}, "notice:麥克風中斷了，沒有錄到可保留的內容:neutral:3000"},
        {"no audio handed back", 2s, true, false, {}, "notice:麥克風中斷了，沒有錄到可保留的內容:neutral:3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        // The set holds flow ids, and a fresh harness gives its first dictation the id 1.
        if (!c.speech) h.processor.heardNoSpeech.insert(1);
        h.recorder.yieldsNoAudio = !c.audio;
        h.pressHotkey();
        h.advance(c.recorded);
        ASSERT_EQ(h.state(), Kind::recording);
        h.orchestrator->microphoneLost();
        // Leaves room for the 1 s job that the lost microphone starts when there is something to
        // process.
        h.advance(2s);
        EXPECT_EQ(h.processor.insertedIds(), c.inserted);
        EXPECT_EQ(h.state(), Kind::idle);
        // Exactly one notice is allowed, so the ordinary no-speech message must not appear beside
        // the one about the microphone.
        EXPECT_EQ(h.panel.callsStartingWith("notice:"), QStringList{QString::fromUtf8(c.notice)});
    }

    PipelineHarness idle;
    idle.orchestrator->microphoneLost();
    idle.advance(1s);
    EXPECT_EQ(idle.state(), Kind::idle);
    EXPECT_TRUE(idle.panel.callsStartingWith("notice:").isEmpty());
    // A full dictation brings the next fall to idle, the moment at which a wrongly held notice
    // would surface.
    idle.dictate();
    idle.advance(1s);
    EXPECT_TRUE(idle.panel.callsStartingWith("notice:").isEmpty()) << "a loss while idle left a notice behind";
}

TEST(RecordingOrchestratorTest, DeferredNoticesOnlyFromTheLastJobWhileNobodyRecords) {
    PipelineHarness h;
    // With 3 s of work against the default 1 s for job 2, job 1 is the slower one, yet job 2 is
    // still listed when job 1 inserts. The ids come out as 1, 2: insertion follows the order of
    // dictation, not of finishing.
    h.processor.workTime[1] = 3s;
    h.processor.afterInsert[1] = [](RecordingOrchestrator& o, const DictationFlowPtr&, const CancellationToken& t) {
        o.deferNotice(JobNotice::lowVolume(), t);
    };
    h.dictate();        // job 1
    h.dictate();        // job 2 listed beside it
    h.advance(3s);      // job 1 inserts while two jobs are listed: dropped
    EXPECT_EQ(h.processor.insertedIds(), (std::vector<quint64>{1, 2}));
    EXPECT_EQ(h.state(), Kind::idle);
    EXPECT_TRUE(h.panel.callsStartingWith("notice:").isEmpty());

    PipelineHarness recordingAgain;
    recordingAgain.processor.afterInsert[1] = [](RecordingOrchestrator& o, const DictationFlowPtr&,
                                                 const CancellationToken& t) { o.deferNotice(JobNotice::noSpeech(), t); };
    recordingAgain.dictate();
    recordingAgain.pressHotkey();  // a new recording is current
    recordingAgain.advance(1s);
    // The deferred notice is discarded, not postponed: it would otherwise appear after a recording
    // it has nothing to do with.
    EXPECT_FALSE(recordingAgain.orchestrator->deferredNotice().has_value());
    EXPECT_EQ(recordingAgain.state(), Kind::recording) << "a job ending under a recording leaves it alone";

    // A kept notice waits for the next fall to idle when the last job ends during a recording.
    PipelineHarness kept;
    // The callback is registered for flow 1 alone, so the error seen after the second dictation
    // must have been held since the first.
    kept.processor.afterInsert[1] = [](RecordingOrchestrator& o, const DictationFlowPtr&, const CancellationToken&) {
        o.keepNotice(JobNotice::error("later"));
    };
    kept.dictate();
    kept.pressHotkey();
    kept.advance(1s);
    EXPECT_EQ(kept.state(), Kind::recording);
    kept.pressHotkey();
    kept.advance(1s);
    EXPECT_EQ(kept.orchestrator->state(), RecordingState::error("later"));
}

TEST(RecordingOrchestratorTest, LostHotkeyWaitsForIdleAndRecoveryDropsIt) {
    PipelineHarness h;
    h.pressHotkey();
    // The prompt is held back while recording. It appears after the second press has stopped the
    // recording and the 1 s job has ended.
    h.orchestrator->hotkeyUnavailable();
    EXPECT_EQ(h.state(), Kind::recording) << "the recording goes on";
    h.advance(1s);
    h.pressHotkey();
    h.advance(1s);
    EXPECT_EQ(h.panel.calls.back(), "prompt:需要輔助使用權限");
    EXPECT_TRUE(h.orchestrator->isShowingAccessibilityPrompt());
    h.pressHotkey();
    EXPECT_EQ(h.panel.count("shake"), 1) << "the accessibility prompt blocks";
    h.panel.promptAction();
    EXPECT_EQ(h.shell.accessibilityTrustPrompts, 1);

    // Recovery dismisses the prompt.
    h.orchestrator->hotkeyRecovered();
    EXPECT_EQ(h.state(), Kind::idle);
    EXPECT_FALSE(h.orchestrator->isShowingAccessibilityPrompt());

    PipelineHarness recovered;
    recovered.pressHotkey();
    recovered.orchestrator->hotkeyUnavailable();
    // Here recovery comes before the prompt was ever shown, so it has to remove the held notice
    // instead of closing anything.
    recovered.orchestrator->hotkeyRecovered();
    recovered.advance(1s);
    recovered.pressHotkey();
    recovered.advance(1s);
    EXPECT_EQ(recovered.state(), Kind::idle);
    EXPECT_TRUE(recovered.panel.callsStartingWith("prompt:").isEmpty());
}

TEST(RecordingOrchestratorTest, CopyFallbackPromptDoesNotBlockAndCopies) {
    PipelineHarness h;
    // Called directly while idle, so the prompt shows at once without a job. Its message is the
    // dictated text, which is also what the action writes to the pasteboard.
    h.orchestrator->showCopyFallbackPrompt("dictated words", false);
    EXPECT_FALSE(h.orchestrator->isBlockingPrompt());
    EXPECT_EQ(h.orchestrator->state(), RecordingState::prompt("已切換 App，文字已複製", "dictated words", "複製"));
    h.panel.promptAction();
    EXPECT_EQ(h.pasteboard.written, std::vector<QString>{"dictated words"});

    // A hotkey dismisses it and starts a new dictation.
    h.pressHotkey();
    EXPECT_EQ(h.state(), Kind::recording);
    // The prompt is taken away without animation, unlike the animated dismissal at the end of a
    // dictation, because the recording takes its place at once.
    EXPECT_EQ(h.panel.count("dismiss:instant"), 1);
}

TEST(RecordingOrchestratorTest, NoticeHeldAtPromptDismissalShowsOnTheNextTurn) {
    PipelineHarness h;
    h.orchestrator->showCopyFallbackPrompt("x", false);
    // A prompt is already up, so the notice is held and does not replace it.
    h.orchestrator->keepNotice(JobNotice::error("held"));
    h.panel.closePrompt();
    EXPECT_EQ(h.state(), Kind::idle);
    // Closing reaches idle first and leaves the held notice to a later turn of the event loop;
    // draining gives it that turn.
    test::drainEvents();
    EXPECT_EQ(h.orchestrator->state(), RecordingState::error("held"));

    // Not when a recording started in between.
    PipelineHarness busy;
    busy.orchestrator->showCopyFallbackPrompt("x", false);
    busy.orchestrator->keepNotice(JobNotice::error("held"));
    busy.panel.closePrompt();
    // The press falls between the close and the queued display. When that display runs it finds a
    // recording under way and keeps the notice for a later fall to idle.
    busy.pressHotkey();
    test::drainEvents();
    EXPECT_EQ(busy.state(), Kind::recording);
    EXPECT_TRUE(busy.orchestrator->deferredNotice().has_value());
}

// Signals follow a comparison of old and new values, so repeating a state is silent. The two
// properties are compared separately, which lets one change without the other.
TEST(RecordingOrchestratorTest, ObserversHearOnlyRealChanges) {
    PipelineHarness h;
    QSignalSpy state(h.orchestrator.get(), &RecordingOrchestrator::stateChanged);
    QSignalSpy blocking(h.orchestrator.get(), &RecordingOrchestrator::isBlockingPromptChanged);
    h.orchestrator->setState(RecordingState::idle());
    EXPECT_EQ(state.count(), 0);

    h.orchestrator->showSignInPrompt();
    h.orchestrator->showSignInPrompt();
    EXPECT_EQ(state.count(), 1);
    EXPECT_EQ(blocking.count(), 1);
    // Another prompt means a new state and a second signal, while the blocking flag goes from true
    // to true and stays quiet.
    h.orchestrator->showUpdatePrompt();
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(blocking.count(), 1) << "still blocking: no notification";
    EXPECT_EQ(h.orchestrator->statusText(), "需要更新");
}
