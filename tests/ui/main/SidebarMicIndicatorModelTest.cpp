// The microphone capsule's state: its first look from the cache, what starts a fresh read, and
// reads that overlap or outlive the capsule.
#include "TestSupport.h"
#include "audio/AudioDeviceManager.h"
#include "platform/fake/FakeAudioServer.h"
#include "platform/fake/FakeClock.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/main/SidebarMicIndicatorModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <coroutine>
#include <memory>

using namespace murvo;
using namespace murvo::test;

namespace {

using Device = SidebarMicIndicatorModel::Device;

// Device reads that stay pending until the test answers them.
struct FakeReads {
    // Both the pending list and the reading coroutine own a slot through shared_ptr, so it stays
    // valid whichever lets go first. An empty handle means that nobody waits on it, either not yet
    // or no longer.
    struct Slot {
        std::coroutine_handle<> waiting;
        Device answer;
    };
    // A plain pointer: a temporary with a non-trivial destructor inside co_await is not safe
    // with every compiler we build with.
    struct Wait {
        Slot* slot;
        // Forces a suspension, so no read can finish before the test has called answer().
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { slot->waiting = handle; }
        void await_resume() const noexcept {}
    };

    // The slot joins the list before the coroutine suspends, so the size of pending tells how many
    // reads have started. The local shared_ptr lives in the coroutine frame and keeps the raw
    // pointer inside Wait valid.
    QCoro::Task<Device> read() {
        auto slot = std::make_shared<Slot>();
        pending.push_back(slot);
        co_await Wait{slot.get()};
        co_return slot->answer;
    }
    // The index is the order in which reads started, and each one can be answered once. The answer
    // has to be stored before the resume, because resume() runs the coroutine on to co_return,
    // which takes the value from the slot. Draining afterwards lets the model receive the result
    // before the test looks at it.
    void answer(size_t index, Device device) {
        auto slot = pending.at(index);
        slot->answer = std::move(device);
        // The handle is emptied before the coroutine runs, so the destructor does not resume a
        // finished read a second time.
        std::exchange(slot->waiting, {}).resume();
        drainEvents();
    }
    // Reads that a test left unanswered are run to their end here with whatever device the slot
    // holds, so that no coroutine stays suspended.
    ~FakeReads() {
        for (auto& slot : pending)
            if (slot->waiting) std::exchange(slot->waiting, {}).resume();
    }

    // Answered slots stay in the list. Indexes therefore remain stable, and the size counts all
    // reads started in the test, not just the open ones.
    std::vector<std::shared_ptr<Slot>> pending;
};

struct SidebarMicIndicatorModelTest : ::testing::Test {
    // Builds a model whose cache gives a fixed device and whose reads wait in FakeReads. The
    // defaults and the center are handed over as plain pointers to fixture members, which outlive
    // a model held by the test body.
    std::unique_ptr<SidebarMicIndicatorModel> make(Device cached = {}) {
        SidebarMicIndicatorModel::Services services;
        services.cached = [cached] { return cached; };
        services.read = [this] { return reads.read(); };
        services.defaults = &defaults;
        services.center = &center;
        return std::make_unique<SidebarMicIndicatorModel>(std::move(services));
    }

    FakeReads reads;  // outlives the models, so reads left pending end after them
    // Must stand before defaults, whose file path is taken from it during construction.
    TempFolder folder;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
};

TEST_F(SidebarMicIndicatorModelTest, FirstLookComesFromTheCacheWithoutARead) {
    struct Row { Device cached; const char* symbol; };
    const Row rows[] = {
        {Device{}, "mic.fill"},  // nothing read yet: "Unknown"
        {Device{QStringLiteral("USB Audio"), false}, "mic.fill"},
        {Device{QStringLiteral("Headset"), true}, "wave.3.right"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cached.name.toStdString());
        // The model is destroyed at the end of each row, so no row sees the state of the one
        // before.
        auto model = make(row.cached);
        EXPECT_EQ(model->deviceName(), row.cached.name);
        EXPECT_EQ(model->isBluetooth(), row.cached.isBluetooth);
        EXPECT_EQ(model->symbolName(), QLatin1String(row.symbol));
    }
    // The loop compares the name with the cached device's own name, which would hold for any
    // default. This line pins the literal word.
    EXPECT_EQ(make()->deviceName(), QStringLiteral("Unknown"));
    // A read would start on a later event loop turn, so the list proves nothing until the queue
    // has run.
    drainEvents();
    EXPECT_TRUE(reads.pending.empty());
}

TEST_F(SidebarMicIndicatorModelTest, AppearingReadsOnceOnALaterTurn) {
    auto model = make();
    QSignalSpy spy(model.get(), &SidebarMicIndicatorModel::changed);
    model->appear();
    EXPECT_TRUE(reads.pending.empty());  // never inside the caller
    drainEvents();
    ASSERT_EQ(reads.pending.size(), 1u);
    // Name and Bluetooth flag both change with this answer, yet the count below expects a single
    // signal for the pair.
    reads.answer(0, {QStringLiteral("Buds Pro"), true});
    EXPECT_EQ(model->deviceName(), QStringLiteral("Buds Pro"));
    EXPECT_EQ(model->symbolName(), QStringLiteral("wave.3.right"));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SidebarMicIndicatorModelTest, DeviceChangesAndAnyDefaultsChangeStartAReadWhileShown) {
    auto model = make({QStringLiteral("Built-in"), false});
    model->appear();
    drainEvents();
    ASSERT_EQ(reads.pending.size(), 1u);
    // Answers the first read with the device already in the cache, so the triggers below start
    // from a settled state with no read open.
    reads.answer(0, {QStringLiteral("Built-in"), false});

    struct Row { const char* what; std::function<void()> trigger; };
    const Row triggers[] = {
        {"device list", [&] { center.post(QString::fromLatin1(notifications::audioDevicesDidChange)); }},
        {"chosen microphone", [&] { defaults.setValue(QStringLiteral("selectedAudioDeviceUID"), QStringLiteral("x")); }},
        {"unrelated setting", [&] { defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("en")); }},
    };
    QSignalSpy spy(model.get(), &SidebarMicIndicatorModel::changed);
    for (const Row& row : triggers) {
        SCOPED_TRACE(row.what);
        // Serves twice: as the count to compare with, and as the index of the read that the
        // trigger is about to start.
        const size_t before = reads.pending.size();
        row.trigger();
        drainEvents();
        // Has to stop the test on failure, since answer() needs a slot at this index.
        ASSERT_EQ(reads.pending.size(), before + 1);
        reads.answer(before, {QStringLiteral("Built-in"), false});
    }
    // Same device each time: nothing to redraw.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(model->deviceName(), QStringLiteral("Built-in"));

    // From here on the same three triggers must start nothing, which shows that the model listens
    // only between appear() and disappear().
    model->disappear();
    const size_t before = reads.pending.size();
    for (const Row& row : triggers) row.trigger();
    drainEvents();
    EXPECT_EQ(reads.pending.size(), before);
}

TEST_F(SidebarMicIndicatorModelTest, TheReadThatFinishesLastWins) {
    auto model = make();
    model->appear();
    // Posted before the queue runs, so two requests wait at the same time. The expected count of
    // two shows that they are not merged into one read.
    center.post(QString::fromLatin1(notifications::audioDevicesDidChange));
    drainEvents();
    ASSERT_EQ(reads.pending.size(), 2u);
    reads.answer(1, {QStringLiteral("Newer"), true});
    // Index 0 is the read that started first. It ends last, so its "Older" and false replace the
    // "Newer" and true set one line earlier: finishing order decides, not starting order.
    reads.answer(0, {QStringLiteral("Older"), false});
    EXPECT_EQ(model->deviceName(), QStringLiteral("Older"));
    EXPECT_FALSE(model->isBluetooth());
}

TEST_F(SidebarMicIndicatorModelTest, AReadOutlivingTheCapsuleIsDropped) {
    auto model = make();
    model->appear();
    drainEvents();
    ASSERT_EQ(reads.pending.size(), 1u);
    // Destroys the model while its read is still suspended in FakeReads.
    model.reset();
    reads.answer(0, {QStringLiteral("Gone"), false});  // must not touch the destroyed model
    // A refresh queued but not yet started dies with the model too.
    auto other = make();
    other->appear();
    other.reset();
    drainEvents();
    // The one entry is the answered read of the first model, so an unchanged size means that the
    // second model started none.
    EXPECT_EQ(reads.pending.size(), 1u);
}

// Over the real device manager: the capsule follows the microphone the user picks.
TEST(SidebarMicIndicatorOverDevicesTest, FollowsThePickedMicrophone) {
    TempFolder folder;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    FakeAudioDevices devices;
    devices.setDevices({
        {1, QStringLiteral("alsa_input.builtin"), QStringLiteral("Built-in Microphone"), AudioTransport::builtIn, true, true},
        {3, QStringLiteral("bluez_input.headset"), QStringLiteral("Headset"), AudioTransport::bluetooth, true, true},
    });
    // Refers to the id in the first field of the list above, so the system default is the built-in
    // microphone.
    devices.setDefaultInput(1);
    FakeClock clock;
    // Takes the fake devices, the defaults and the clock, so it is declared after them and
    // destroyed before them.
    AudioDeviceManager manager{devices, defaults, clock};

    auto model = SidebarMicIndicatorModel::over(manager, defaults);
    EXPECT_EQ(model->deviceName(), QStringLiteral("Unknown"));  // nothing read yet
    EXPECT_EQ(model->symbolName(), QStringLiteral("mic.fill"));
    model->appear();
    // The real read ends at a moment the test does not control, so the condition is polled instead
    // of checked after one drain.
    EXPECT_TRUE(spinUntil([&] { return model->deviceName() == QStringLiteral("Built-in Microphone"); }));

    // The model is not told directly. Its name has to change as a result of the pick in the
    // manager alone, here to the device with id 3.
    manager.selectDevice(3u);
    EXPECT_TRUE(spinUntil([&] { return model->deviceName() == QStringLiteral("Headset"); }));
    EXPECT_EQ(model->symbolName(), QStringLiteral("wave.3.right"));

    // Back to the system default.
    manager.selectDevice(std::nullopt);
    EXPECT_TRUE(spinUntil([&] { return model->deviceName() == QStringLiteral("Built-in Microphone"); }));
    EXPECT_FALSE(model->isBluetooth());
    // The model goes first, then the listener gets up to five seconds to finish, then the
    // remaining events are delivered while the manager and the fakes still exist.
    model.reset();
    manager.waitForListener(std::chrono::seconds(5));
    drainEvents();
}

}  // namespace
