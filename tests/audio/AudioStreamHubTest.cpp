/*
 * Drives the shared microphone stream through a fake capture backend and checks who keeps it
 * alive, what its subscribers receive and how it recovers. Standby, warm-ups and subscribers each
 * affect whether the stream runs, so the tests combine them in different orders. Starts and stops
 * can finish after the call that asked for them, hence settle() before state is read; flush()
 * plays that part for delivered audio. The backend's counters tell streams ever created from those
 * running and those not yet disposed, which exposes needless restarts and leaks.
 */
#include "audio/AudioStreamHub.h"

#include "audio/AudioLevelProcessor.h"
#include "platform/Log.h"

#include "support/HubFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

class AudioStreamHubTest : public test::HubFixture {
protected:
    // A subscriber that records what it receives.
    struct Listener {
        // Guards both fields below, since callbacks may run on a different thread from the test
        // that reads them.
        std::mutex mutex;
        std::vector<HostTime> times;
        int ends = 0;
        // Both callbacks hold a pointer to this object, so a listener must stay in place and alive
        // for as long as anything can be delivered to it.
        AudioCaptureHub::Subscriber subscriber() {
            return {[this](const PcmBuffer&, HostTime t) {
                        std::lock_guard lock(mutex);
                        times.push_back(t);
                    },
                    [this] {
                        std::lock_guard lock(mutex);
                        ++ends;
                    }};
        }
        // Takes the lock itself, and the mutex is not recursive, so a test that already holds it
        // must read times directly.
        std::size_t count() {
            std::lock_guard lock(mutex);
            return times.size();
        }
    };
};

TEST_F(AudioStreamHubTest, StandbyKeepsTheStreamAcrossSubscribersUntilSwitchedOff) {
    // The setting is changed before the hub is told, and the same order is used for switching off.
    setStandby(true);
    hub->startStandby();
    settle();
    ASSERT_TRUE(hub->isRunning());
    EXPECT_EQ(hub->currentDeviceID(), builtIn);
    EXPECT_EQ(server.fakeCapture.runningStreams(), 1);
    EXPECT_TRUE(hub->isHealthy());

    // Starting standby again while it runs makes no second stream.
    hub->startStandby();
    settle();
    // This counter only grows, so a value still at 1 also rules out a stop followed by a new
    // start, which the count of running streams would not reveal.
    EXPECT_EQ(server.fakeCapture.createdStreams(), 1);

    const auto id = AudioCaptureHub::SubscriberID::make();
    Listener listener;
    hub->subscribe(id, listener.subscriber());
    hub->unsubscribe(id);
    settle();
    EXPECT_TRUE(hub->isRunning()) << "standby outlives its subscribers";
    deliver(3, hostTimeNow());
    // The stream fills the ring even with no subscriber present; that is what later provides
    // pre-roll.
    EXPECT_EQ(hub->ringBuffer().entryCount(), 3);

    setStandby(false);
    hub->stopStandby();
    // Read before settle(), while the teardown may still be pending. prewarm() leaves a healthy
    // stream alone, so a stream on its way out must not pass for one.
    EXPECT_FALSE(hub->isHealthy()) << "a stopped stream is unhealthy at once";
    settle();
    EXPECT_FALSE(hub->isRunning());
    EXPECT_EQ(server.fakeCapture.runningStreams(), 0);
    EXPECT_EQ(server.fakeCapture.liveStreams(), 0);
    // The three buffers delivered above went with the stream, so a later start cannot offer them
    // as pre-roll.
    EXPECT_EQ(hub->ringBuffer().entryCount(), 0);
}

TEST_F(AudioStreamHubTest, SwitchingStandbyOffDuringACaptureLetsTheCaptureFinish) {
    setStandby(true);
    hub->startStandby();
    settle();
    const auto id = AudioCaptureHub::SubscriberID::make();
    Listener listener;
    hub->subscribe(id, listener.subscriber());

    LogCapture log;
    setStandby(false);
    hub->stopStandby();
    settle();
    ASSERT_TRUE(hub->isRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("Standby off — stream stays until the last subscriber leaves"), "AudioStreamHub"));
    // Audio is sent after the switch-off to show that the subscriber is still being served, not
    // merely that the stream is reported as running.
    deliver(4, hostTimeNow());
    EXPECT_EQ(listener.count(), 4u);

    hub->unsubscribe(id);
    settle();
    EXPECT_FALSE(hub->isRunning()) << "the last subscriber leaving stops a stream that is no longer on standby";
    EXPECT_EQ(server.fakeCapture.runningStreams(), 0);
}

TEST_F(AudioStreamHubTest, WarmUpsAndReleasesWithoutStandby) {
    LogCapture log;
    hub->prewarm();
    settle();
    ASSERT_TRUE(hub->isRunning());
    hub->prewarm();  // healthy: nothing to do
    hub->ensureRunning();
    settle();
    EXPECT_EQ(server.fakeCapture.createdStreams(), 1);

    hub->releasePrewarm();
    settle();
    EXPECT_FALSE(hub->isRunning());
    EXPECT_EQ(server.fakeCapture.liveStreams(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Hotkey prewarm unused — teardown"), "AudioStreamHub"));

    // A warm-up followed by a subscription: the release keeps the stream; the subscriber's
    // leaving stops it.
    hub->prewarm();
    settle();
    // The release disposed of the first stream, so this warm-up had to create a second one.
    EXPECT_EQ(server.fakeCapture.createdStreams(), 2);
    const auto id = AudioCaptureHub::SubscriberID::make();
    Listener listener;
    hub->subscribe(id, listener.subscriber());
    // Releasing gives up the warm-up only. With a subscriber present the stream stays, and
    // stopping it becomes the job of the last unsubscribe.
    hub->releasePrewarm();
    settle();
    EXPECT_TRUE(hub->isRunning());
    hub->unsubscribe(AudioCaptureHub::SubscriberID::make());  // a stray id changes nothing
    settle();
    EXPECT_TRUE(hub->isRunning());
    hub->unsubscribe(id);
    settle();
    EXPECT_FALSE(hub->isRunning());

    // On standby a release keeps the stream.
    setStandby(true);
    hub->prewarm();
    settle();
    hub->releasePrewarm();
    settle();
    EXPECT_TRUE(hub->isRunning());
    // The third stream comes from the latest prewarm(). No startStandby() was called: having
    // standby switched on is enough for the release to spare it.
    EXPECT_EQ(server.fakeCapture.createdStreams(), 3);
    EXPECT_EQ(server.fakeCapture.runningStreams(), 1);
}

TEST_F(AudioStreamHubTest, ABluetoothInputGetsNoStandingStream) {
    server.fakeDevices.setDefaultInput(headset);
    // The default input has just been changed, and the cached device has to catch up before
    // standby decides what to open.
    refreshCachedDevice();
    setStandby(true);
    LogCapture log;
    hub->startStandby();
    settle();
    EXPECT_FALSE(hub->isRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("Bluetooth input — no standing stream"), "AudioStreamHub"));
    // Standby is switched on in the settings, yet the hub does not count itself as on standby,
    // because the kind of input also decides.
    EXPECT_FALSE(hub->isOnStandby());

    // A capture on it runs the stream only while it lasts.
    hub->ensureRunning();
    const auto id = AudioCaptureHub::SubscriberID::make();
    Listener listener;
    hub->subscribe(id, listener.subscriber());
    // Read without settle(): after ensureRunning() the stream is expected to be up already, unlike
    // after prewarm(), which the tests follow with a wait.
    EXPECT_EQ(hub->currentDeviceID(), headset);
    hub->unsubscribe(id);
    settle();
    EXPECT_FALSE(hub->isRunning());
}

TEST_F(AudioStreamHubTest, FansEveryBufferOutInOrderEvenWhenASubscriberLeavesInsideItsCallback) {
    hub->ensureRunning();
    Listener first;
    Listener last;
    const auto a = AudioCaptureHub::SubscriberID::make();
    const auto b = AudioCaptureHub::SubscriberID::make();
    const auto c = AudioCaptureHub::SubscriberID::make();
    std::atomic<int> leaverCalls = 0;
    hub->subscribe(a, first.subscriber());
    // The leaver sits between two listeners that stay. If its removal disturbed the round in
    // progress, the listener after it would miss a buffer; if the hub called it while holding a
    // plain lock that unsubscribe() needs, the delivery would hang.
    hub->subscribe(b, {[&](const PcmBuffer&, HostTime) {
                           ++leaverCalls;
                           hub->unsubscribe(b);
                       },
                       {}});
    hub->subscribe(c, last.subscriber());
    EXPECT_EQ(hub->subscriberCount(), 3u);

    const HostTime start = hostTimeNow();
    deliver(5, start);
    // Five buffers were delivered but the leaver saw only the first, so leaving takes effect from
    // the next buffer on.
    EXPECT_EQ(leaverCalls, 1);
    EXPECT_EQ(hub->subscriberCount(), 2u);
    std::lock_guard l1(first.mutex);
    std::lock_guard l2(last.mutex);
    ASSERT_EQ(first.times.size(), 5u);
    EXPECT_EQ(first.times, last.times);
    // Buffers are stamped 10 ms apart, so the third one (i = 2) carries start + 20,000,000 ns.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first.times[size_t(i)], start + HostTime(i) * 10'000'000ull);
}

TEST_F(AudioStreamHubTest, PeakLevelIsTheLoudestBufferSinceItWasLastTaken) {
    hub->ensureRunning();
    EXPECT_EQ(hub->takePeakLevel(), 0.0f);
    const HostTime t = hostTimeNow();
    ASSERT_TRUE(server.fakeCapture.deliver(std::vector<float>(480, 0.5f), t));
    // The quiet buffer comes second on purpose of the check: a level that merely followed the
    // latest buffer would fail here.
    ASSERT_TRUE(server.fakeCapture.deliver(std::vector<float>(480, 0.01f), t + 10'000'000));
    flush();
    // The expected value comes from the same meter function, so the test does not depend on its
    // scale. The check below makes sure it is not a trivial zero.
    const float expected = AudioLevelProcessor::meterLevel(PcmBuffer::mono(std::vector<float>(480, 0.5f)));
    EXPECT_GT(expected, 0.5f);
    EXPECT_FLOAT_EQ(hub->takePeakLevel(), expected);
    // Taking the peak also resets it; with no new audio the second reading is zero.
    EXPECT_EQ(hub->takePeakLevel(), 0.0f);
}

TEST_F(AudioStreamHubTest, PreRollAndLiveBuffersFollowEachOtherWithoutGapOrOverlap) {
    hub->ensureRunning();
    const HostTime start = hostTimeNow();
    deliver(50, start);  // 0.5 s in the ring

    // Buffers keep arriving from another thread while the subscriber drains and joins.
    std::atomic<bool> stop = false;
    // The feeder continues both the stamps, 50 buffers × 10 ms = 500 ms after the start, and the
    // fixture's sample counter. Nothing else advances that counter while this thread runs, so the
    // signal has no seam of its own.
    std::thread feeder([&] {
        HostTime t = start + 500'000'000;
        while (!stop) {
            std::vector<float> samples(480);
            // The ramp continues where deliver() left off.
            for (auto& s : samples) s = float(double(nextSample++ % 100000) * 1e-6);
            server.fakeCapture.deliver(samples, t);
            t += 10'000'000;
            std::this_thread::sleep_for(1ms);
        }
    });
    std::this_thread::sleep_for(20ms);
    std::mutex mutex;
    std::vector<float> received;
    int preRollCalls = 0;
    const auto id = AudioCaptureHub::SubscriberID::make();
    // Draining the ring and joining the live feed must act as one step towards incoming audio. A
    // buffer arriving between the two would otherwise be lost, or received once from the ring and
    // once live. The pre-roll handler and the live callback append to the same vector, so the
    // order in which they run is tested too.
    const auto preRoll = hub->subscribeWithPreRoll(
        start + 200'000'000,
        [&](const std::vector<AudioRingBuffer::Entry>& entries) {
            ++preRollCalls;
            std::lock_guard lock(mutex);
            for (const auto& e : entries) received.insert(received.end(), e.buffer.channel(0).begin(), e.buffer.channel(0).end());
        },
        id,
        {[&](const PcmBuffer& buffer, HostTime) {
             std::lock_guard lock(mutex);
             received.insert(received.end(), buffer.channel(0).begin(), buffer.channel(0).end());
         },
         {}});
    // Leaves time for live buffers to follow the pre-roll before the feeder is stopped.
    std::this_thread::sleep_for(20ms);
    stop = true;
    feeder.join();
    flush();

    EXPECT_EQ(preRollCalls, 1);
    ASSERT_FALSE(preRoll.empty());
    // 200 ms at 10 ms per buffer is entry 20, whose first sample is number 20 × 480 = 9600, with
    // the value 0.0096.
    EXPECT_EQ(preRoll.front().hostTime, start + 200'000'000) << "the entry during which `since` fell";
    std::lock_guard lock(mutex);
    // More samples than the pre-roll holds means live audio arrived as well, so the join itself is
    // covered. Each sample differs from its neighbours, and one missing or doubled buffer would
    // shift the rest by 480 steps and fail the comparison.
    ASSERT_GT(received.size(), preRoll.size() * 480);
    // Sample 20 × 480 onwards, each exactly once.
    for (std::size_t i = 0; i < received.size(); ++i)
        ASSERT_FLOAT_EQ(received[i], float(double((20 * 480 + i) % 100000) * 1e-6)) << "at " << i;
}

TEST_F(AudioStreamHubTest, FollowsAnEffectiveDeviceChangeDuringACapture) {
    setStandby(true);
    hub->startStandby();
    settle();
    Listener one;
    Listener two;
    const auto a = AudioCaptureHub::SubscriberID::make();
    const auto b = AudioCaptureHub::SubscriberID::make();
    hub->subscribe(a, one.subscriber());
    hub->subscribe(b, two.subscriber());
    deliver(5, hostTimeNow());

    // A change that leaves the effective device alone does nothing.
    server.fakeDevices.announce(AudioDeviceEvent::deviceListChanged);
    // One announcement comes before listening starts and one after it; neither may restart the
    // stream while the device in effect stays the same.
    devices.startListening();
    server.fakeDevices.announce(AudioDeviceEvent::deviceListChanged);
    ASSERT_TRUE(devices.waitForListener(5s));
    test::drainEvents();
    settle();
    EXPECT_EQ(server.fakeCapture.createdStreams(), 1);
    // A restart would have emptied the ring, so the five entries confirm that the stream was left
    // alone.
    EXPECT_EQ(hub->ringBuffer().entryCount(), 5);

    LogCapture log;
    devices.selectDevice(usb);
    ASSERT_TRUE(waitForStreamOn(usb));
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral("Effective device changed: 1 → 2"), "AudioStreamHub"));
    EXPECT_EQ(server.fakeCapture.lastBoundDevice(), usb);
    EXPECT_EQ(server.fakeCapture.runningStreams(), 1);
    EXPECT_EQ(hub->ringBuffer().entryCount(), 0) << "audio of the old device is no pre-roll for the new one";
    deliver(3, hostTimeNow());
    // Five buffers from the old device and three from the new one: the subscriptions carry over
    // the switch without anyone joining again.
    EXPECT_EQ(one.count(), 8u);
    EXPECT_EQ(two.count(), 8u);
    EXPECT_EQ(hub->subscriberCount(), 2u);
}

TEST_F(AudioStreamHubTest, ADeviceSwitchWithNobodyListeningAndNoStandbyLeavesTheStreamStopped) {
    hub->prewarm();
    settle();
    ASSERT_TRUE(hub->isRunning());
    LogCapture log;
    // A warm-up alone does not count as a need for the stream, so the switch stops the old one and
    // starts nothing in its place.
    hub->switchDevice();
    settle();
    EXPECT_FALSE(hub->isRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("Device switched with no subscribers and no standby — not starting"),
                             "AudioStreamHub"));
}

TEST_F(AudioStreamHubTest, FailedStartsRetryThenFallBackToTheDefaultInputAndAreReported) {
    struct Case {
        std::optional<std::uint32_t> chosen;
        QString attempted;
    };
    const std::vector<Case> cases{
        {usb, "2,2,2,1"},        // the chosen device three times, then the system default
        {std::nullopt, "1,1,1"}, // the default itself: no fourth attempt
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempted.toStdString());
        // No chosen device means following the system default, which is why the second case tries
        // only device 1.
        devices.selectDevice(c.chosen);
        ASSERT_TRUE(devices.waitForListener(5s));
        // The failure stays in force until it is cleared, so every attempt in the chain fails, the
        // fallback included.
        server.fakeCapture.failAt(FakeAudioCapture::Step::initialize, -3);
        std::vector<QVariantMap> reports;
        std::vector<AUHALError> errors;
        hub->setStartFailureReporter([&](const AUHALError& e, const QVariantMap& context) {
            errors.push_back(e);
            reports.push_back(context);
        });
        // The counter runs on across both cases, so the attempts are measured as a difference.
        const int before = server.fakeCapture.createdStreams();
        hub->prewarm();
        settle();
        EXPECT_FALSE(hub->isRunning());
        // The list has one comma fewer than it has attempts: "2,2,2,1" contains three commas and
        // stands for four.
        const int attempts = int(c.attempted.count(',')) + 1;
        EXPECT_EQ(server.fakeCapture.createdStreams() - before, attempts);
        EXPECT_EQ(server.fakeCapture.liveStreams(), 0) << "a stream made by a set-up that failed later is disposed";
        // One report covers the whole chain of attempts, not one per failure. The assertion is
        // fatal because the lines below index the first element.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(errors[0].kind(), AUHALError::Kind::initializeFailed);
        EXPECT_EQ(reports[0].value("component").toString(), "AudioStreamHub");
        // The report names the device originally asked for, even when the last attempt was made on
        // the default input.
        EXPECT_EQ(reports[0].value("deviceID").toUInt(), c.chosen.value_or(builtIn));
        EXPECT_EQ(reports[0].value("attemptedDeviceIDs").toString(), c.attempted);
        EXPECT_EQ(reports[0].value("requestedDeviceAlive").toBool(), true);
        EXPECT_EQ(reports[0].value("defaultInputDeviceID").toUInt(), builtIn);

        // The next demand tries again and succeeds.
        server.fakeCapture.clearFailure();
        hub->prewarm();
        settle();
        EXPECT_TRUE(hub->isRunning());
        // Stops the stream again so that the next case starts from a hub at rest.
        hub->releasePrewarm();
        settle();
    }
}

TEST_F(AudioStreamHubTest, AStreamThatEndsTellsItsSubscribersAndComesBackOnlyForThem) {
    hub->ensureRunning();
    Listener listener;
    const auto id = AudioCaptureHub::SubscriberID::make();
    hub->subscribe(id, listener.subscriber());
    deliver(2, hostTimeNow());

    ASSERT_TRUE(server.fakeCapture.end(-15));
    // The end may be announced from another thread, so the test polls, taking the listener's lock
    // for each look.
    ASSERT_TRUE(test::spinUntil([&] {
        std::lock_guard lock(listener.mutex);
        return listener.ends == 1;
    }));
    settle();
    // Somebody still listens: the stream is back on the effective device.
    EXPECT_TRUE(hub->isRunning());
    // The second stream is the replacement. The subscriber did not join again; its existing
    // subscription was reason enough to restart.
    EXPECT_EQ(server.fakeCapture.createdStreams(), 2);
    EXPECT_EQ(server.fakeCapture.runningStreams(), 1);

    hub->unsubscribe(id);
    settle();
    // This stream exists through a warm-up only, so when it ends there is no subscriber to bring
    // it back for.
    hub->prewarm();
    settle();
    ASSERT_TRUE(server.fakeCapture.end(-15));
    // The end notice has to get through first; settle() then waits for the work that it sets off.
    flush();
    settle();
    EXPECT_FALSE(hub->isRunning()) << "nobody needs the stream and it is not on standby";
    EXPECT_EQ(server.fakeCapture.liveStreams(), 0);
}

}  // namespace
