/*
 * Checks how results, cancellation and errors travel through coroutine sleeps, jobs and worker
 * threads. Sleeps run on a fake clock, so advance() ends them and resumes the coroutines waiting
 * on them. Steps put off to a later turn, such as a cancelled sleep or a job begun with
 * startLater(), need the event loop to be turned first. The executor tests use a real thread and
 * call drain() before they read what its work wrote.
 */
#include "platform/Job.h"
#include "platform/SerialExecutor.h"
#include "platform/Sleep.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace murvo;
using namespace std::chrono_literals;

TEST(SleepTest, EndsWhenVirtualTimePassesOrEarlyWhenCancelled) {
    FakeClock clock;
    std::vector<std::string> events;
    CancellationToken token;

    // The parameters are taken by value so that they live in the coroutine's frame while it
    // sleeps. The captures are reached through the closure, so sleeper has to outlive both tasks.
    auto sleeper = [&](std::string name, Duration d, CancellationToken t) -> QCoro::Task<void> {
        const bool elapsed = co_await sleepFor(clock, d, t);
        events.push_back(name + (elapsed ? ":elapsed@" : ":cancelled@") +
                         std::to_string(static_cast<int>(clock.monotonicNow().milliseconds())));
    };
    auto full = sleeper("full", 10s, {});
    auto cut = sleeper("cut", 60s, token);

    clock.advance(3s);
    // Cancelled at 3 s of 60. The event loop turn below resumes the sleeper without moving the
    // clock, hence the 3000 in its entry; the other sleep still runs its full 10 s.
    token.cancel();
    EXPECT_TRUE(events.empty()) << "a cancelled sleep resumes on a later turn, not inside cancel()";
    test::drainEvents();
    clock.advance(7s);
    EXPECT_EQ(events, (std::vector<std::string>{"cut:cancelled@3000", "full:elapsed@10000"}));
    EXPECT_EQ(clock.activeTimerCount(), 0) << "the cancelled sleep's timer is gone";

    // Already cancelled: no wait at all.
    bool done = false;
    // The closure is a temporary that ends with this statement, so the body has to finish without
    // suspending. The cancelled token sees to that, and done is set before any time passes or any
    // event is handled.
    auto immediate = [&]() -> QCoro::Task<void> {
        EXPECT_FALSE(co_await sleepFor(clock, 1h, token));
        done = true;
    }();
    EXPECT_TRUE(done);
}

TEST(JobTest, OneJobAwaitedByTwoOthersGivesEachTheResult) {
    FakeClock clock;
    auto producer = Job<QString>::start([&](CancellationToken token) -> QCoro::Task<QString> {
        co_await sleepFor(clock, 2s, token);
        co_return QStringLiteral("polished text");
    });
    std::vector<QString> seen;
    // Takes the job by value: copies refer to the same running work, so the body runs once and
    // each consumer gets its result.
    auto consumer = [&](Job<QString> job) -> QCoro::Task<void> { seen.push_back(co_await job); };
    auto a = consumer(producer);
    auto b = consumer(producer);

    EXPECT_FALSE(producer.isFinished());
    // The body and both waiting consumers finish inside this call, with no event loop turn in
    // between.
    clock.advance(2s);
    EXPECT_TRUE(producer.isFinished());
    EXPECT_EQ(seen, (std::vector<QString>{"polished text", "polished text"}));

    // Awaiting a finished job gives the result at once.
    auto late = consumer(producer);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(*producer.result(), "polished text");
}

TEST(JobTest, CancellationReachesTheBodyAndAJobChainKeepsItsOrder) {
    FakeClock clock;
    std::vector<std::string> order;
    // Each job waits for its predecessor before its last step, as dictations insert in order.
    auto makeJob = [&](std::string name, Duration work, Job<> predecessor) {
        // Name, duration and predecessor are copied because makeJob's parameters are gone while
        // the body still sleeps.
        return Job<>::start([&, name, work, predecessor](CancellationToken token) -> QCoro::Task<void> {
            co_await sleepFor(clock, work, token);
            // Awaited before the token is looked at, so a cancelled job also keeps its place.
            // Checking first would put "second skipped" ahead of "first".
            co_await predecessor;
            if (token.isCancelled()) {
                order.push_back(name + " skipped");
                co_return;
            }
            order.push_back(name);
        });
    };
    Job<> first = makeJob("first", 5s, Job<>());
    Job<> second = makeJob("second", 1s, first);
    Job<> third = makeJob("third", 2s, second);
    // Cancels only the second job; the third has its own token. The third's sleep ends at 2 s, but
    // it waits for the second, which waits for the first until 5 s, so the order holds.
    second.cancel();
    test::drainEvents();
    clock.advance(10s);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second skipped", "third"}));
    EXPECT_TRUE(third.isFinished());
}

TEST(JobTest, StartLaterRunsAfterTheCurrentStep) {
    std::vector<std::string> steps;
    auto job = Job<int>::startLater([&](CancellationToken) -> QCoro::Task<int> {
        steps.push_back("task body");
        co_return 7;
    });
    steps.push_back("rest of the current step");
    EXPECT_FALSE(job.isFinished());

    bool laterRan = false;
    runLaterOnMain([&] { laterRan = true; });
    EXPECT_FALSE(laterRan);

    EXPECT_TRUE(test::spinUntil([&] { return job.isFinished() && laterRan; }));
    EXPECT_EQ(steps, (std::vector<std::string>{"rest of the current step", "task body"}));
    EXPECT_EQ(*job.result(), 7);
}

TEST(JobTest, AnExceptionReachesEveryAwaiterAndFinishCallbacksRun) {
    // Started later so that the callback and both awaiters are attached before the body throws.
    auto failing = Job<int>::startLater([](CancellationToken) -> QCoro::Task<int> {
        throw std::runtime_error("service gone");
        // Never reached, but this co_return makes the lambda a coroutine. Without it the exception
        // would leave the call itself instead of being kept in the task.
        co_return 0;
    });
    int callbacks = 0;
    failing.onFinished([&] { ++callbacks; });
    std::vector<std::string> errors;
    auto awaiter = [&]() -> QCoro::Task<void> {
        try {
            co_await failing;
        } catch (const std::runtime_error& e) {
            errors.emplace_back(e.what());
        }
    };
    auto a = awaiter();
    auto b = awaiter();
    EXPECT_TRUE(test::spinUntil([&] { return failing.isFinished(); }));
    EXPECT_EQ(errors, (std::vector<std::string>{"service gone", "service gone"}));
    EXPECT_EQ(callbacks, 1);
    // A failed job counts as finished but holds no value, so result() has to be tested before it
    // is dereferenced.
    EXPECT_FALSE(failing.result().has_value());
}

TEST(SerialExecutorTest, RunsInOrderOnOneThreadAndDrains) {
    SerialExecutor executor(QStringLiteral("ai.murvo.test"));
    std::vector<int> order;
    std::atomic<std::thread::id> worker{};
    for (int i = 0; i < 50; ++i) {
        // The index is copied because the loop moves on before the job runs. The list needs no
        // lock: only the worker appends, and the main thread reads after drain() has returned
        // true.
        executor.post([&, i] {
            if (i == 0) worker = std::this_thread::get_id();
            EXPECT_EQ(worker.load(), std::this_thread::get_id());
            order.push_back(i);
        });
    }
    ASSERT_TRUE(executor.drain(10s));
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_NE(worker.load(), std::this_thread::get_id());

    // A result comes back to a coroutine on the main thread.
    auto task = [&]() -> QCoro::Task<int> {
        const int value = co_await executor.run([] { return 6 * 7; });
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        co_return value;
    };
    EXPECT_EQ(test::await(task()), 42);

    // A blocked queue does not drain in time, and says so.
    std::atomic<bool> release{false};
    // Occupies the only worker until release is set, so the 20 ms drain has to fail.
    executor.post([&] {
        while (!release) std::this_thread::sleep_for(1ms);
    });
    EXPECT_FALSE(executor.drain(20ms));
    release = true;
    // Also makes sure the job has left its loop before release, which it holds by reference, goes
    // out of scope.
    EXPECT_TRUE(executor.drain(10s));
}

// A thread with an idle wait runs it whenever it has no work, and work queued meanwhile wakes it,
// also when it comes just before the wait starts; the executor still stops.
TEST(SerialExecutorTest, AnIdleWaitRunsBetweenWorkAndWorkWakesIt) {
    struct Idle {
        std::mutex mutex;
        std::condition_variable changed;
        // Remembers a wake that comes before the wait begins; a bare notification would be lost
        // then.
        bool woken = false;
        int waits = 0;
    };
    auto idle = std::make_shared<Idle>();
    {
        SerialExecutor executor(QStringLiteral("ai.murvo.test"));
        executor.post([&executor, idle] {
            executor.setIdleWait(
                [idle] {
                    std::unique_lock lock(idle->mutex);
                    ++idle->waits;
                    // Returns at once if woken is already set. The flag is cleared under the same
                    // lock, so one wake ends one wait and the next idle spell blocks again.
                    idle->changed.wait(lock, [&] { return idle->woken; });
                    idle->woken = false;
                },
                [idle] {
                    // Setting the flag under the mutex keeps the change from falling between the
                    // waiter's check and its going to sleep.
                    std::lock_guard lock(idle->mutex);
                    idle->woken = true;
                    idle->changed.notify_all();
                });
        });
        // Makes sure the worker has gone idle once before work is posted to it.
        ASSERT_TRUE(test::spinUntil([&] {
            std::lock_guard lock(idle->mutex);
            return idle->waits > 0;
        }));
        for (int i = 0; i < 100; ++i) {
            // Posted from here and from the worker itself, right before it waits again.
            ASSERT_TRUE(executor.drain(10s)) << i;
            // The inner post comes from the worker just before it would go idle. A lost wake would
            // leave that job queued and make a later drain() time out.
            executor.post([&executor] { executor.post([] {}); });
        }
        ASSERT_TRUE(executor.drain(10s));
        // Declared after the executor, so the mutex is released before the executor stops; its
        // idle wait needs that mutex to return.
        std::lock_guard lock(idle->mutex);
        EXPECT_GT(idle->waits, 1);
    }
}
