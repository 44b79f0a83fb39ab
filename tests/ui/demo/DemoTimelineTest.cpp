// The demonstrations' timelines in virtual time: the stage clock's frames, settling and
// reduced motion; the header entrance; the scripted dictation story and its level bars.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeReduceMotionSetting.h"
#include "ui/demo/DemoStory.h"
#include "ui/demo/StageClock.h"
#include "ui/demo/StageMotion.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

TEST(StageClockTest, NonLoopingClockRunsInFramesThenJumpsToItsSettledTime) {
    FakeClock clock;
    StageClock stage(clock, nullptr, false);
    EXPECT_EQ(stage.t(), 0);
    EXPECT_TRUE(stage.running());

    clock.advance(1s);
    EXPECT_NEAR(stage.t(), 1.0, 1.0 / 30);
    EXPECT_LE(stage.t(), 1.0);

    // Every value reported up to the settle lies at or below 2 s; the next one is 6.1.
    std::vector<double> seen;
    QObject::connect(&stage, &StageClock::motionChanged, [&] { seen.push_back(stage.t()); });
    clock.advance(1s);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), StageMotion::settledTime);
    EXPECT_GT(seen[seen.size() - 2], 1.9);
    EXPECT_LE(seen[seen.size() - 2], 2.0);
    EXPECT_TRUE(stage.settled());
    EXPECT_FALSE(stage.running());
    EXPECT_EQ(clock.activeTimerCount(), 0);

    clock.advance(10s);
    EXPECT_EQ(stage.t(), StageMotion::settledTime);
}

TEST(StageClockTest, LoopingClockKeepsCountingAndNeverSettles) {
    FakeClock clock;
    StageClock stage(clock, nullptr, true);
    // Someone is there: a key now and then.
    for (int i = 0; i < 15; ++i) {
        clock.advance(20s);
        stage.noteActivity();
    }
    EXPECT_NEAR(stage.t(), 300.0, 1.0 / 30);
    EXPECT_FALSE(stage.settled());
    EXPECT_TRUE(stage.running());
    // At most 30 frames a second.
    int frames = 0;
    QObject::connect(&stage, &StageClock::motionChanged, [&] { ++frames; });
    clock.advance(1s);
    EXPECT_LE(frames, 30);
    EXPECT_GE(frames, 29);
}

// Nobody at the windows: the loop stops where it is and runs no timer, and goes on from that
// frame at the next input to a window.
TEST(StageClockTest, LoopingClockRestsWhileNobodyIsThereAndGoesOnFromWhereItStopped) {
    FakeClock clock;
    StageClock stage(clock, nullptr, true);
    StageClock settling(clock, nullptr, false);
    clock.advance(StageClock::restAfter - 1s);
    stage.noteActivity();  // input keeps it going
    clock.advance(StageClock::restAfter - 1s);
    EXPECT_TRUE(stage.running());
    EXPECT_FALSE(stage.resting());
    clock.advance(2s);
    EXPECT_TRUE(stage.resting());
    EXPECT_FALSE(stage.running());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    const double stoppedAt = stage.t();
    EXPECT_NEAR(stoppedAt, 2 * StageClock::restAfter / 1.0s - 1, 1.0 / 30);
    clock.advance(10min);
    EXPECT_EQ(stage.t(), stoppedAt);

    // A pointer moved over one of the program's windows.
    QWindow window;
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_FALSE(stage.resting());
    EXPECT_TRUE(stage.running());
    clock.advance(1s);
    EXPECT_NEAR(stage.t(), stoppedAt + 1, 1.0 / 30);
    // A clock that settles does not rest: it settled long ago and stays so.
    EXPECT_FALSE(settling.resting());
    EXPECT_EQ(settling.t(), StageMotion::settledTime);
}

TEST(StageClockTest, ReducedMotionShowsTheFinalFrameWithoutTimers) {
    for (bool loops : {false, true}) {
        SCOPED_TRACE(loops ? "looping" : "settling");
        FakeClock clock;
        FakeReduceMotionSetting reduce(true);
        StageClock stage(clock, &reduce, loops);
        EXPECT_EQ(stage.t(), StageMotion::settledTime);
        EXPECT_FALSE(stage.running());
        EXPECT_EQ(clock.activeTimerCount(), 0);
        clock.advance(3s);
        EXPECT_EQ(stage.t(), StageMotion::settledTime);
    }
}

TEST(StageClockTest, ReduceMotionTurnedOnAndOffWhileRunning) {
    FakeClock clock;
    FakeReduceMotionSetting reduce(false);
    StageClock stage(clock, &reduce, true);
    clock.advance(500ms);
    reduce.set(true);
    EXPECT_EQ(stage.t(), StageMotion::settledTime);
    EXPECT_FALSE(stage.running());
    clock.advance(1s);
    reduce.set(false);
    // Back to the clock's own time, counted from its start.
    EXPECT_NEAR(stage.t(), 1.5, 1e-9);
    EXPECT_TRUE(stage.running());

    // A settling clock whose 2 s passed while motion was reduced settles at once.
    FakeClock clock2;
    FakeReduceMotionSetting reduce2(true);
    StageClock settling(clock2, &reduce2, false);
    clock2.advance(3s);
    reduce2.set(false);
    EXPECT_TRUE(settling.settled());
    EXPECT_EQ(settling.t(), StageMotion::settledTime);
    EXPECT_EQ(clock2.activeTimerCount(), 0);
}

TEST(StageClockTest, PinnedClockShowsExactlyItsMotion) {
    FakeClock clock;
    StageClock stage(clock, nullptr, false);
    stage.pin(StageMotion{1, 0.5, 0});
    EXPECT_EQ(stage.motion(), (StageMotion{1, 0.5, 0}));
    EXPECT_EQ(clock.activeTimerCount(), 0);
    stage.setExit(1);  // the owner's hook plays no part while pinned
    clock.advance(5s);
    EXPECT_EQ(stage.motion(), (StageMotion{1, 0.5, 0}));

    stage.unpin();
    EXPECT_EQ(stage.t(), StageMotion::settledTime);  // its own 2 s are long past
}

TEST(StageClockTest, ExitSetByTheOwnerTravelsWithTheClocksOwnTime) {
    FakeClock clock;
    StageClock stage(clock, nullptr, true);
    clock.advance(700ms);
    stage.setExit(1);
    EXPECT_EQ(stage.exit(), 1);
    EXPECT_NEAR(stage.t(), 0.7, 1.0 / 30);
    stage.restart();
    EXPECT_EQ(stage.t(), 0);
    EXPECT_EQ(stage.exit(), 1);
}

TEST(StageHeaderTest, LinesEnterInTurn) {
    struct Case {
        double t, delay, opacity, offset, blur;
    };
    const Case cases[] = {
        {0, 0.10, 0, 14, 6},
        {0.10, 0.10, 0, 14, 6},
        {0.5, 0.10, 1 - std::pow(0.5, 5), 14 * std::pow(0.5, 5), 6 * std::pow(0.5, 5)},
        {0.9, 0.10, 1, 0, 0},
        {1.06, 0.26, 1, 0, 0},
        {6.1, 0.18, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const StageHeaderLine line = stageHeaderLine(c.t, c.delay);
        EXPECT_NEAR(line.opacity, c.opacity, 1e-9);
        EXPECT_NEAR(line.offsetY, c.offset, 1e-9);
        EXPECT_NEAR(line.blur, c.blur, 1e-9);
    }
    // At 0.5 s the eyebrow is ahead of the title, the title ahead of the subtitle.
    EXPECT_GT(stageHeaderLine(0.5, 0.10).opacity, stageHeaderLine(0.5, 0.18).opacity);
    EXPECT_GT(stageHeaderLine(0.5, 0.18).opacity, stageHeaderLine(0.5, 0.26).opacity);
}

TEST(DemoStoryTest, OneLoopOfTheScriptedStory) {
    const int raw = 20;
    const int polished = 24;
    struct Case {
        double t;
        double card;
        int rawShown;
        double polishing, done;
        int answer;
        bool hasText;
        double answerOpacity;
    };
    const double o = 1.0;  // card fully in
    const Case cases[] = {
        {0.0, 0, 0, 0, 0, 0, false, 1},                 // the first 0.9 s: nothing
        {0.89, 0, 0, 0, 0, 0, false, 1},
        {0.9 + 0.1, -1, 0, 0, 0, 0, false, 1},          // card fading in, nothing typed yet
        {0.9 + 1.05, o, 10, 0, 0, 0, false, 1},          // half the raw words
        {0.9 + 1.85, o, 20, 0, 0, 0, false, 1},
        {0.9 + 2.075, o, 20, 0.5, 0, 0, false, 1},
        {0.9 + 3.25, o, 20, 1, 1, 13, true, 1},         // about half the answer typed
        {0.9 + 4.0, o, 20, 1, 1, 24, true, 1},
        {0.9 + 4.8, 0, 20, 1, 1, 24, true, 1},          // card gone
        {0.9 + 6.85, 0, 20, 1, 1, 24, true, 0.5},
        {0.9 + 7.15, 0, 20, 1, 1, 24, true, 0},         // transparent but still text
        {0.9 + 7.2 + 0.1, -1, 0, 0, 0, 0, false, 1},    // the next loop starts empty
        {StageMotion::settledTime, 0, 20, 1, 1, 24, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const DemoStoryFrame f = DemoStory::frame(c.t, raw, polished);
        if (c.card >= 0) {
            EXPECT_NEAR(f.cardOpacity, c.card, 1e-9);
        } else {  // on its way in
            EXPECT_GT(f.cardOpacity, 0);
            EXPECT_LT(f.cardOpacity, 1);
        }
        EXPECT_EQ(f.rawShown, c.rawShown);
        EXPECT_NEAR(f.polishing, c.polishing, 1e-9);
        EXPECT_NEAR(f.done, c.done, 1e-9);
        EXPECT_EQ(f.answerShown, c.answer);
        EXPECT_EQ(f.hasText, c.hasText);
        EXPECT_NEAR(f.answerOpacity, c.answerOpacity, 1e-9);
    }
}

TEST(DemoStoryTest, CaretBlinksOnTheUnreducedTime) {
    EXPECT_FALSE(DemoStory::frame(6.1, 5, 5).caretVisible);  // sin(42.7) < −0.2
    EXPECT_TRUE(DemoStory::frame(0.1, 5, 5).caretVisible);
    int visible = 0;
    for (int i = 0; i < 90; ++i) visible += DemoStory::frame(i / 30.0, 5, 5).caretVisible ? 1 : 0;
    EXPECT_GT(visible, 30);
    EXPECT_LT(visible, 90);
}

TEST(DemoStoryTest, TypingCountsUserPerceivedCharacters) {
    const QString text = QStringLiteral("e\u0301a👍🏽b");  // é (two code points), a, a toned emoji, b
    EXPECT_EQ(DemoStory::characterCount(text), 4);
    EXPECT_EQ(DemoStory::prefix(text, 1), QStringLiteral("e\u0301"));
    EXPECT_EQ(DemoStory::prefix(text, 3), QStringLiteral("e\u0301a👍🏽"));
    EXPECT_EQ(DemoStory::prefix(text, 0), QString());
    EXPECT_EQ(DemoStory::prefix(text, 9), text);
    EXPECT_EQ(DemoStory::characterCount(QStringLiteral("明天下午三點")), 6);
}

TEST(DemoStoryTest, ComposerTextLeavesWithTheStepsExit) {
    EXPECT_NEAR(DemoStory::exitProgress(0), 0, 1e-12);
    EXPECT_NEAR(DemoStory::exitProgress(0.3), 0.875, 1e-12);
    EXPECT_NEAR(DemoStory::exitProgress(0.6), 1, 1e-12);
    EXPECT_NEAR(DemoStory::exitProgress(1), 1, 1e-12);
}

TEST(DemoStoryTest, CapsuleLabelFollowsPolishingAndDone) {
    EXPECT_EQ(DemoStory::capsuleLabel(0, 0), QStringLiteral("聆聽中"));
    EXPECT_EQ(DemoStory::capsuleLabel(0.6, 0), QStringLiteral("潤飾中"));
    EXPECT_EQ(DemoStory::capsuleLabel(0.6, 0.5), QStringLiteral("潤飾中"));
    EXPECT_EQ(DemoStory::capsuleLabel(0.6, 0.51), QStringLiteral("已插入"));
    EXPECT_EQ(DemoStory::capsuleLabel(1, 1, QStringLiteral("已送出")), QStringLiteral("已送出"));
}

TEST(DemoStoryTest, WaveBars) {
    EXPECT_TRUE(DemoStory::waveBarHeights(1, 0, 2.5, 14, 1).empty());
    // Calm: every bar at 0.16 of the height, never thinner than wide.
    for (double h : DemoStory::waveBarHeights(1.3, 7, 2.5, 14, 0)) EXPECT_NEAR(h, 2.5, 1e-9);  // 0.16 × 14 < 2.5
    for (double h : DemoStory::waveBarHeights(1.3, 7, 1, 20, 0)) EXPECT_NEAR(h, 3.2, 1e-9);
    // Lively: within bounds; over time the middle bar reaches higher than the outer ones.
    double middle = 0, outer = 0;
    for (int i = 0; i < 300; ++i) {
        const auto h = DemoStory::waveBarHeights(i / 30.0, 7, 2.5, 14, 1);
        ASSERT_EQ(h.size(), 7u);
        for (double v : h) {
            EXPECT_GE(v, 2.5);
            EXPECT_LE(v, 14 + 1e-9);
        }
        middle = std::max(middle, h[3]);
        outer = std::max(outer, h[0]);
    }
    EXPECT_GT(middle, outer);
}

}  // namespace
