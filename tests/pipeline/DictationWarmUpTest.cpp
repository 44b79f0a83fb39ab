// What the first dictation needs is readied once, after the program has been idle a moment
// after start, without the steps holding one another up.
#include "pipeline/DictationWarmUp.h"
#include "platform/Log.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace murvo;

namespace {

// The fake clock moves only when told to, so the delay can be checked to the millisecond.
TEST(DictationWarmUpTest, StepsRunOnceInOrderAfterTheIdleDelay) {
    FakeClock clock;
    DictationWarmUp warmUp(clock);
    QStringList ran;
    warmUp.add("engine", [&] { ran << "engine"; });
    warmUp.add("connection", [&] { ran << "connection"; });
    LogCapture log;

    warmUp.runAfter(std::chrono::seconds(2));
    warmUp.runAfter(std::chrono::seconds(1));  // a second request does not move or repeat it
    // One millisecond short of the first request's two seconds, yet well past the second request's
    // one, so a later call that shortened the wait would show here.
    clock.advance(std::chrono::milliseconds(1999));
    EXPECT_TRUE(ran.isEmpty()) << "nothing may compete with start-up";
    EXPECT_FALSE(warmUp.ran());

    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(ran, (QStringList{"engine", "connection"}));
    EXPECT_TRUE(log.contains("Readying for the first dictation: engine, connection", "WarmUp"));

    // Neither a direct run nor a leftover timer may find a step still to do.
    warmUp.runNow();
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(ran.size(), 2) << "each step runs once";
}

TEST(DictationWarmUpTest, AStepThatFailsIsLoggedAndTheOthersStillRun) {
    FakeClock clock;
    DictationWarmUp warmUp(clock);
    QStringList ran;
    // Added first, so an exception that escaped the loop would also keep "engine" from running.
    warmUp.add("broken", [] { throw std::runtime_error("no model files"); });
    warmUp.add("engine", [&] { ran << "engine"; });
    LogCapture log;

    warmUp.runNow();
    EXPECT_EQ(ran, QStringList{"engine"});
    EXPECT_TRUE(log.contains("Could not ready broken: no model files", "WarmUp"));
    // "engine" directly after the colon means the failed step is not listed ahead of it.
    EXPECT_TRUE(log.contains("Readying for the first dictation: engine", "WarmUp"));
}

TEST(DictationWarmUpTest, NothingToReadyIsNotAnnounced) {
    FakeClock clock;
    DictationWarmUp warmUp(clock);
    LogCapture log;

    // Tries the timed way and the direct way, both with no step added.
    warmUp.runAfter(std::chrono::seconds(1));
    clock.advance(std::chrono::seconds(5));
    warmUp.runNow();
    EXPECT_FALSE(log.contains("Readying for the first dictation", "WarmUp"))
        << "a log that names no step would claim a readying that never happened";
}

TEST(DictationWarmUpTest, GoneBeforeTheDelayRunsNothing) {
    FakeClock clock;
    // Declared outside the block because the step writes to it by reference and it is read after
    // warmUp is gone.
    bool ran = false;
    {
        DictationWarmUp warmUp(clock);
        warmUp.add("engine", [&] { ran = true; });
        warmUp.runAfter(std::chrono::seconds(1));
    }
    // Goes far past the delay: a timer that outlived warmUp would fire here, on a destroyed
    // object.
    clock.advance(std::chrono::seconds(5));
    EXPECT_FALSE(ran) << "a program that quits at once does not start loading";
}

}  // namespace
