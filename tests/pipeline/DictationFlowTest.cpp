/*
 * Plays whole dictations through the recording orchestrator on a hand-moved clock and checks when
 * jobs insert, what cancelling leaves behind and which state remains. A test sets work times and
 * hooks on the harness's processor, calls dictate() to record and stop, then advance() to let the
 * jobs run. Flow ids count up from 1 in each harness, so work times and hooks are keyed by the id
 * a coming dictation will get and have to be in place before its job reaches them. Results are
 * read from the recorded insertions, the panel's calls and the orchestrator's state.
 */
#include "support/PipelineHarness.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = RecordingState::Kind;

namespace {

Duration since(MonoTime later, MonoTime earlier) { return later - earlier; }

}  // namespace

TEST(DictationFlowTest, JobsInsertInStartOrderAtLeastHalfASecondApart) {
    struct Case {
        std::string name;
        std::vector<Duration> work;  // each job's processing time after its stop
    };
    // Counted from the first stop, the jobs of the first case are ready at 3.0, 1.4 and 1.0 s and
    // insert at 3.0, 3.5 and 4.0 s. In the second they are ready at 1.0, 1.4 and 1.8 s, so the
    // spacing pushes the later two to 1.5 and 2.0 s. In the third each is ready later than the
    // spacing asks and inserts at once.
    const std::vector<Case> cases = {
        {"later jobs finish first", {3s, 1s, 200ms}},
        {"all finish together", {1s, 1s, 1s}},
        {"each finishes well after the previous insertion", {200ms, 2s, 4s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        std::map<quint64, MonoTime> ready;  // when each job's own work was done
        for (size_t i = 0; i < c.work.size(); ++i) {
            const quint64 id = i + 1;
            h.processor.workTime[id] = c.work[i];
            // The id is captured by value because it ends with this loop pass, while the hook runs
            // later, under advance().
            h.processor.beforeInsert[id] = [&ready, &h, id](RecordingOrchestrator&, const DictationFlowPtr&,
                                                            const CancellationToken&) { ready[id] = h.clock.monotonicNow(); };
        }
        for (size_t i = 0; i < c.work.size(); ++i) h.dictate(400ms);  // stops 0.4 s apart
        // Long enough for the slowest case, whose last job is ready 4 s after its stop.
        h.advance(10s);

        const auto& ins = h.processor.inserted;
        ASSERT_EQ(h.processor.insertedIds(), (std::vector<quint64>{1, 2, 3}));
        for (size_t i = 1; i < ins.size(); ++i) {
            const Duration gap = since(ins[i].at, ins[i - 1].at);
            EXPECT_GE(gap, Duration(500ms)) << "job " << ins[i].flowId;
            // No job waits longer than it must: for the predecessor, then for the spacing.
            const MonoTime earliest = std::max(ready[ins[i].flowId], ins[i - 1].at + Duration(500ms));
            EXPECT_EQ(ins[i].at, earliest) << "job " << ins[i].flowId;
        }
        EXPECT_EQ(h.state(), Kind::idle);
        EXPECT_EQ(h.viewModel().backgroundJobCount(), 0);
    }
}

TEST(DictationFlowTest, SpacingFollowsTheMonotonicClockWhateverTheWallClockDoes) {
    for (const auto jump : {-3600s, 3600s}) {
        SCOPED_TRACE(jump.count());
        PipelineHarness h;
        h.processor.workTime[1] = 1s;
        h.processor.workTime[2] = 1s;
        // Job 1 inserts 1.0 s after the first stop and job 2 is ready at 1.4 s, so the jump falls
        // inside the spacing wait. Measured on the wall clock, the gap would hold job 2 back for
        // an hour or let it go 0.1 s early.
        h.processor.beforeInsert[2] = [&h, jump](RecordingOrchestrator&, const DictationFlowPtr&,
                                                 const CancellationToken&) {
            h.clock.setWallTime(h.clock.wallNow().addSecs(jump.count()));
        };
        h.dictate(400ms);
        h.dictate(400ms);
        h.advance(5s);
        ASSERT_EQ(h.processor.inserted.size(), 2u);
        EXPECT_EQ(since(h.processor.inserted[1].at, h.processor.inserted[0].at), Duration(500ms));
    }
}

TEST(DictationFlowTest, CancellingMidJobEndsEachFlowExactlyOnce) {
    PipelineHarness h;
    QSignalSpy ended(h.orchestrator.get(), &RecordingOrchestrator::flowEnded);
    // With stops at 0.4, 0.8 and 1.2 s, the check at 2.2 s finds job 1 busy until 2.4 s, job 2
    // ready since 1.3 s but held behind it, and job 3 busy until 6.2 s.
    h.processor.workTime[1] = 2s;
    h.processor.workTime[2] = 500ms;
    h.processor.workTime[3] = 5s;
    h.processor.afterInsert[2] = [](RecordingOrchestrator& o, const DictationFlowPtr&, const CancellationToken&) {
        o.keepNotice(JobNotice::error("never shown"));
    };
    h.dictate(400ms);
    h.dictate(400ms);
    h.dictate(400ms);
    h.advance(1s);  // job 1 is mid-work, job 2 waits for its turn, job 3 works
    ASSERT_EQ(h.state(), Kind::processing);
    ASSERT_EQ(h.orchestrator->jobs().size(), 3u);
    EXPECT_EQ(h.viewModel().backgroundJobCount(), 3);

    ASSERT_TRUE(h.hotkeyMonitor.pressEsc());
    EXPECT_EQ(h.state(), Kind::idle);
    EXPECT_TRUE(h.orchestrator->jobs().empty());
    EXPECT_EQ(h.viewModel().backgroundJobCount(), 0);
    // Runs the clock past the longest work time: a job that ignored its cancelled token would
    // insert here.
    h.advance(10s);

    EXPECT_TRUE(h.processor.inserted.empty()) << "nothing cancelled is inserted";
    std::map<quint64, int> endings;
    // The signal's first argument is the flow id, so a flow ended both by the cancel and by its
    // own job would count 2.
    for (const auto& args : ended) ++endings[args.at(0).toULongLong()];
    EXPECT_EQ(endings, (std::map<quint64, int>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(h.panel.count("dismiss:animated"), 1) << "the late endings change nothing";
    EXPECT_EQ(h.state(), Kind::idle);

    // The next dictation has no predecessor: it inserts as soon as its own work is done.
    h.processor.workTime[4] = 300ms;
    h.dictate(400ms);
    // Exactly the work time and no more, so a wait behind a cancelled job would leave the list
    // empty.
    h.advance(300ms);
    EXPECT_EQ(h.processor.insertedIds(), std::vector<quint64>{4});
}

TEST(DictationFlowTest, CancelKeepsAHeldAccessibilityNoticeOnly) {
    PipelineHarness h;
    h.processor.workTime[1] = 5s;
    h.dictate();
    // A notice kept while the job runs is dropped by the cancel, and the capsule simply hides; the
    // accessibility prompt below, raised in the same situation, is shown after it.
    h.orchestrator->keepNotice(JobNotice::error("dropped"));
    h.orchestrator->cancelDictation();
    EXPECT_EQ(h.panel.calls.back(), "dismiss:animated");

    h.dictate();
    h.orchestrator->hotkeyUnavailable();
    h.orchestrator->cancelDictation();
    EXPECT_EQ(h.panel.calls.back(), "prompt:需要輔助使用權限");
}

TEST(DictationFlowTest, LastJobEndingUnderAMicrophoneErrorStillReturnsToIdle) {
    // The capsule still shows processing, so the error state gives way.
    PipelineHarness h;
    h.dictate();
    h.shell.microphone = MicrophoneAuthorization::denied;
    // The start is refused while the first job is still running, so the error state sits on top of
    // a job whose end is yet to come.
    h.pressHotkey();
    ASSERT_EQ(h.state(), Kind::error);
    h.advance(1s);
    EXPECT_EQ(h.state(), Kind::idle);

    // A capsule that shows something else (a notice) is left alone.
    PipelineHarness notice;
    notice.dictate();
    notice.orchestrator->presentNotice(JobNotice::error("shown"));
    notice.advance(1s);
    EXPECT_EQ(notice.orchestrator->state(), RecordingState::error("shown"));
}

TEST(DictationFlowTest, AJobThatThrowsStillEndsItsFlow) {
    class ThrowingProcessor : public FlowProcessor {
    public:
        // Ends by exception and never finishes or ends its flow, which leaves that to the
        // orchestrator.
        QCoro::Task<void> processRecording(RecordingOrchestrator&, DictationFlowPtr, RecordingJobInput input,
                                           CancellationToken) override {
            co_await input.encoding;
            throw std::runtime_error("request failed");
        }
    };
    PipelineHarness h;
    // Declared before the orchestrator, which is handed a bare pointer to it, so it is destroyed
    // after it.
    ThrowingProcessor throwing;
    RecordingOrchestrator::Dependencies d;
    // Same neighbours, another processor.
    d.clock = &h.clock;
    d.defaults = h.defaults.get();
    d.recorder = &h.recorder;
    d.audio = &h.audio;
    d.account = &h.account;
    d.shell = &h.shell;
    d.panel = &h.panel;
    d.hotkeyMonitor = &h.hotkeyMonitor;
    d.focusTracker = &h.focusTracker;
    d.targetProbe = &h.probe;
    d.pasteboard = &h.pasteboard;
    d.processor = &throwing;
    d.localization = [] { return LocalizationBundle(); };
    RecordingOrchestrator orchestrator(d);
    orchestrator.setUp();
    QSignalSpy ended(&orchestrator, &RecordingOrchestrator::flowEnded);
    // The first press starts the recording; the second, a second later, stops it and starts the
    // job.
    orchestrator.hotkeyDown(h.clock.monotonicNow());
    h.advance(1s);
    orchestrator.hotkeyDown(h.clock.monotonicNow());
    test::drainEvents();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(orchestrator.state().kind, Kind::idle);
}

TEST(DictationFlowTest, AQuietRecordingAsksTheUserToSpeakUp) {
    struct Case {
        std::string name;
        std::optional<float> snrDb;
        bool notice;
    };
    // The comparison is strict: 6.2 is under the limit, 6.3 is not. NaN compares false with any
    // number, so it brings no notice, and neither do missing levels.
    const std::vector<Case> cases = {
        {"just below the limit", 6.2f, true},
        {"exactly the limit", 6.3f, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), false},
        {"no level statistics", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PipelineHarness h;
        std::optional<AudioLevelStats> levels;
        if (c.snrDb) levels = AudioLevelStats{-3.0f, -20.0f, -26.0f, *c.snrDb};
        // The levels reach the orchestrator through finishFlow(), and the panel's last call shows
        // what it made of them.
        h.processor.afterInsert[1] = [levels](RecordingOrchestrator& o, const DictationFlowPtr& flow,
                                              const CancellationToken& token) { o.finishFlow(flow, levels, token); };
        h.dictate();
        h.advance(1s);
        EXPECT_EQ(h.panel.calls.back(),
                  c.notice ? QString("notice:講話有點小聲，靠近麥克風一點:neutral:2000") : QString("dismiss:animated"));
    }
}
