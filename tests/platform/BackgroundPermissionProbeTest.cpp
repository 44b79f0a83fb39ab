#include "platform/BackgroundPermissionProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// A desktop that answers only while its gate is open, like a stalled sound server or bus.
struct GatedProbe final : PermissionProbe {
    struct Shared {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = true;
        bool microphone = true;
        bool accessibilityBus = false;
        std::atomic<int> reads{0};
        std::atomic<bool> readOnCaller{false};
        std::thread::id caller = std::this_thread::get_id();
        void setOpen(bool value) {
            {
                std::lock_guard lock(mutex);
                open = value;
            }
            opened.notify_all();
        }
    };
    explicit GatedProbe(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
    bool pass() {
        std::unique_lock lock(shared->mutex);
        shared->opened.wait(lock, [this] { return shared->open; });
        if (std::this_thread::get_id() == shared->caller) shared->readOnCaller = true;
        ++shared->reads;
        return true;
    }
    bool hasUsableMicrophone() override { return pass() && shared->microphone; }
    bool isAccessibilityBusEnabled() override { return pass() && shared->accessibilityBus; }
    bool hasXInputExtensions() override { return pass(); }
    bool isX11Session() override { return pass(); }
    bool enableAccessibilityBus() override {
        pass();
        shared->accessibilityBus = true;
        return true;
    }
    std::shared_ptr<Shared> shared;
};

TEST(BackgroundPermissionProbeTest, ChecksAnswerTheLastReadingWhileTheDesktopStalls) {
    auto shared = std::make_shared<GatedProbe::Shared>();
    BackgroundPermissionProbe probe(std::make_unique<GatedProbe>(shared));
    // The first check waits for the first reading.
    EXPECT_TRUE(probe.hasUsableMicrophone());
    EXPECT_FALSE(probe.isAccessibilityBusEnabled());
    EXPECT_TRUE(probe.hasXInputExtensions());
    ASSERT_TRUE(probe.settle(5s));

    // The desktop stalls and its state changes meanwhile: checks still answer at once (a
    // blocked check would never return while the gate is shut), with what was read last.
    shared->setOpen(false);
    shared->microphone = false;
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(probe.hasUsableMicrophone());
    EXPECT_TRUE(probe.isX11Session());

    // Once it answers again, the next check after the reading shows the change; the checks
    // made meanwhile asked for one more reading, not one each.
    const int readsBefore = shared->reads;
    shared->setOpen(true);
    ASSERT_TRUE(probe.settle(5s));
    EXPECT_LE(shared->reads - readsBefore, 8) << "one reading (four checks) at most per pending request";
    EXPECT_FALSE(probe.hasUsableMicrophone());
    EXPECT_FALSE(shared->readOnCaller) << "the desktop was read on the checking thread";
}

TEST(BackgroundPermissionProbeTest, FirstCheckGivesUpAfterItsWaitAndSwitchingTheBusOnRunsOnTheWorker) {
    auto shared = std::make_shared<GatedProbe::Shared>();
    shared->setOpen(false);
    BackgroundPermissionProbe probe(std::make_unique<GatedProbe>(shared), 50ms);
    // Nothing read yet: everything counts as missing rather than hanging the caller.
    EXPECT_FALSE(probe.hasUsableMicrophone());
    EXPECT_FALSE(probe.enableAccessibilityBus()) << "answers the state as last read";
    shared->setOpen(true);
    ASSERT_TRUE(probe.settle(5s));
    EXPECT_TRUE(probe.hasUsableMicrophone());
    EXPECT_TRUE(probe.isAccessibilityBusEnabled());
    EXPECT_FALSE(shared->readOnCaller);
}

}  // namespace
