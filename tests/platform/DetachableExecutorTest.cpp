// A worker whose owner can go while a job that cannot be interrupted still runs: the owner's end
// does not wait for it, the job keeps what it owns and loses what it borrowed, and the process
// can tell when the left thread has ended.
#include "platform/DetachableExecutor.h"
#include "platform/Log.h"

#include "TestSupport.h"
#include "ThreadGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace murvo;

namespace {

// Stands for the engine a job owns: notes where and whether it was freed.
struct Engine {
    explicit Engine(std::atomic<bool>& freed, std::thread::id& freedOn) : freed(freed), freedOn(freedOn) {}
    ~Engine() {
        freedOn = std::this_thread::get_id();
        freed = true;
    }
    std::atomic<bool>& freed;
    std::thread::id& freedOn;
};

TEST(DetachableExecutorTest, JobsRunInOrderAndAnIdleOwnerEndsAtOnce) {
    QStringList ran;
    {
        DetachableExecutor worker(QStringLiteral("test.order"));
        worker.post([&] { ran << "first"; });
        QFuture<int> answer = worker.run([&] {
            ran << "second";
            return 42;
        });
        answer.waitForFinished();
        EXPECT_EQ(answer.result(), 42);
    }
    EXPECT_EQ(ran, (QStringList{"first", "second"}));
    // The answer comes just before the job's leftovers go, so the owner may have been told the
    // job still runs and left the thread to end by itself: it does, at once.
    EXPECT_TRUE(test::spinUntil([] { return DetachableExecutor::leftThreadsEnded(); }, std::chrono::seconds(5)));
}

TEST(DetachableExecutorTest, AnOwnerGoingDuringAJobLeavesItRunningWithWhatItOwns) {
    test::ThreadGate gate;
    std::atomic<bool> freed = false;
    std::thread::id freedOn;
    std::atomic<bool> borrowedReachedAfter = true;
    std::atomic<bool> droppedJobRan = false;
    bool droppedToldOf = false;
    QFuture<int> droppedAnswer;
    // What the owner lends its jobs: on the heap, so a job reaching it once freed is a
    // sanitizer report.
    auto lent = std::make_unique<int>(7);
    LogCapture log;
    {
        auto engine = std::make_shared<Engine>(freed, freedOn);
        auto worker = std::make_unique<DetachableExecutor>(QStringLiteral("test.engine"));
        std::shared_ptr<OwnerPresence> presence = worker->presence();
        int* borrowed = lent.get();
        worker->post([engine, presence, borrowed, &gate, &borrowedReachedAfter] {
            gate.arrive();  // the load that cannot be interrupted
            if (const auto held = presence->hold()) {
                borrowedReachedAfter = *borrowed == 7;
            } else {
                borrowedReachedAfter = false;
            }
        });
        worker->post([&droppedJobRan] { droppedJobRan = true; }, [&droppedToldOf] { droppedToldOf = true; });
        droppedAnswer = worker->run([&droppedJobRan] {
            droppedJobRan = true;
            return 5;
        });
        ASSERT_TRUE(gate.waitForArrival());

        engine.reset();
        worker.reset();  // returns although the job is still at the gate
        lent.reset();

        EXPECT_FALSE(freed) << "the running job still owns the engine";
        EXPECT_TRUE(droppedToldOf);
        ASSERT_TRUE(droppedAnswer.isFinished());
        EXPECT_EQ(droppedAnswer.result(), 0) << "a dropped job answers an empty value";
        EXPECT_FALSE(DetachableExecutor::leftThreadsEnded());
        EXPECT_TRUE(log.contains("test.engine: not waiting for the job in progress", "Executor"));
    }

    gate.open();
    EXPECT_TRUE(test::spinUntil([] { return DetachableExecutor::leftThreadsEnded(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(freed) << "the left job frees what it owned";
    EXPECT_NE(freedOn, std::this_thread::get_id());
    EXPECT_FALSE(borrowedReachedAfter) << "a job finishing after its owner went must not reach what it lent";
    EXPECT_FALSE(droppedJobRan) << "work queued behind the running job never starts";
}

}  // namespace
