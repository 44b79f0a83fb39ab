/*
 * Runs timers on a clock that the test moves by hand, and once on the system clock. With the fake
 * clock, callbacks run inside advance(), as time passes their due points, so the expectations can
 * follow directly. The system clock test has to spin the event loop until its timer fires. A timer
 * that should fire needs its handle kept alive, since destroying the handle stops it.
 */
#include "platform/fake/FakeClock.h"
#include "platform/linux/SystemClock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace murvo;
using namespace std::chrono_literals;

TEST(FakeClockTest, TimersFireInDueOrderWithTheClockAtTheirDueTime) {
    FakeClock clock;
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](std::string name) {
        return [&fired, &clock, name] { fired.emplace_back(name, clock.monotonicNow().milliseconds()); };
    };
    // Started out of due order, so the expected order cannot come from creation order alone. The
    // two timers at 200 ms share a due time and fire in the order they were started.
    auto late = clock.singleShot(300ms, record("late"));
    auto early = clock.singleShot(100ms, record("early"));
    auto sameTimeA = clock.singleShot(200ms, record("a"));
    auto sameTimeB = clock.singleShot(200ms, record("b"));

    clock.advance(150ms);
    ASSERT_EQ(fired.size(), 1u);
    // Moves from 150 to 1150 in one step, yet each callback still reads its own due time, 200 or
    // 300, and not 1150.
    clock.advance(1s);
    const std::vector<std::pair<std::string, double>> expected{{"early", 100}, {"a", 200}, {"b", 200}, {"late", 300}};
    EXPECT_EQ(fired, expected);
    EXPECT_DOUBLE_EQ(clock.monotonicNow().milliseconds(), 1150);
}

TEST(FakeClockTest, RepeatingStoppedAndDestroyedTimers) {
    FakeClock clock;
    int ticks = 0;
    auto repeating = clock.createTimer();
    repeating->setCallback([&] { ++ticks; });
    repeating->startRepeating(5s);
    // Ticks fall at 5, 10 and 15 s; the next would be at 20 s, past the 16 s reached here.
    clock.advance(16s);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(repeating->isActive());

    repeating->stop();
    clock.advance(10s);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(repeating->isActive());

    int gone = 0;
    clock.singleShot(1s, [&] { ++gone; }).reset();  // destroying a timer stops it
    clock.advance(2s);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(FakeClockTest, CallbacksMayStartRestartAndDestroyTimers) {
    FakeClock clock;
    std::vector<double> fired;
    std::unique_ptr<Timer> chained;
    auto first = clock.singleShot(1s, [&] {
        fired.push_back(clock.monotonicNow().milliseconds());
        // A timer started inside a callback counts from the callback's own time.
        chained = clock.singleShot(500ms, [&] {
            fired.push_back(clock.monotonicNow().milliseconds());
            chained.reset();  // destroys the timer whose callback is running
        });
    });
    auto debounce = clock.createTimer();
    // The minus sign marks the debounce timer's entries in the shared list. Restarted at 1900 ms,
    // it fires at 3900, and its first deadline at 2000 leaves no entry.
    debounce->setCallback([&] { fired.push_back(-clock.monotonicNow().milliseconds()); });
    debounce->startSingleShot(2s);
    clock.advance(1900ms);
    debounce->startSingleShot(2s);  // restart pushes it back, as a debounce does
    clock.advance(10s);
    EXPECT_EQ(fired, (std::vector<double>{1000, 1500, -3900}));
    EXPECT_EQ(chained, nullptr);
}

TEST(FakeClockTest, WallTimeMovesWithMonotonicTime) {
    // Thirty seconds before midnight, so advancing 45 s also has to change the date.
    const QDateTime start(QDate(2026, 3, 1), QTime(23, 59, 30), Qt::UTC);
    FakeClock clock(start);
    clock.advance(45s);
    EXPECT_EQ(clock.wallNow(), start.addSecs(45));
    clock.setWallTime(start.addDays(2));  // a wall-clock jump leaves monotonic time alone
    EXPECT_EQ(clock.wallNow(), start.addDays(2));
    EXPECT_DOUBLE_EQ(clock.monotonicNow().milliseconds(), 45000);
}

TEST(SystemClockTest, TimerFiresOnTheEventLoopAndTimeMovesForward) {
    SystemClock clock;
    const MonoTime before = clock.monotonicNow();
    bool fired = false;
    auto timer = clock.singleShot(5ms, [&] { fired = true; });
    EXPECT_FALSE(fired);  // never inside the call that started it
    EXPECT_TRUE(test::spinUntil([&] { return fired; }));
    EXPECT_GE(clock.monotonicNow() - before, Duration(5ms));
    EXPECT_FALSE(timer->isActive());
}
