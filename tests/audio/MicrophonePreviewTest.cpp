/*
 * Checks the microphone level meter against a fake capture server: first the smoothing arithmetic
 * alone, then a running preview on the fixture's hub. deliverNoise pushes audio in and flushes it,
 * but a level reaches the preview only once the test drains the main thread's events. Tests
 * therefore deliver, drain and then read; the one about stopping puts the stop between delivery
 * and drain.
 */
#include "audio/MicrophonePreview.h"

#include "platform/Log.h"

#include "support/AudioFixtures.h"
#include "support/HubFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Host times count nanoseconds, so 10 * ms is what one 480-sample buffer lasts at 48 kHz.
constexpr HostTime ms = 1'000'000;

TEST(MicrophonePreviewSmoothing, RisesSeventyPercentOfTheWayAndDecaysToExactlyZero) {
    float v = 0.0f;
    const std::vector<float> rising{0.7f, 0.91f, 0.973f};
    for (float expected : rising) {
        v = MicrophonePreview::smooth(v, 1.0f);
        EXPECT_NEAR(v, expected, 1e-6f);
    }
    v = 1.0f;
    int updates = 0;
    while (v > 0.0f) {
        v = MicrophonePreview::smooth(v, 0.0f);
        ++updates;
        if (v > 0.0f) {
            EXPECT_NEAR(v, std::pow(0.64f, float(updates)), 1e-6f);
        }
    }
    // 0.64^10 is about 0.0115 and is still reported, while 0.64^11, about 0.0074, comes back as 0:
    // small levels are cut off instead of fading on.
    EXPECT_EQ(updates, 11);
}

class MicrophonePreviewTest : public test::HubFixture {
protected:
    ~MicrophonePreviewTest() override { preview.reset(); }

    // Loud noise, one 10 ms buffer at a time, stamped 10 ms apart.
    void deliverNoise(int count, HostTime start) {
        const auto noise = test::whiteNoise(0.3, 480 * count);
        for (int i = 0; i < count; ++i) {
            std::vector<float> buffer(noise.begin() + i * 480, noise.begin() + (i + 1) * 480);
            // A failed ASSERT returns from this helper only, so the test body would go on without
            // the flush.
            ASSERT_TRUE(server.fakeCapture.deliver(buffer, start + HostTime(i) * 10 * ms));
        }
        flush();
    }

    std::unique_ptr<MicrophonePreview> preview = std::make_unique<MicrophonePreview>(*hub, devices);
};

TEST_F(MicrophonePreviewTest, PublishesASmoothedLevelAtMostFifteenTimesASecond) {
    QSignalSpy changes(preview.get(), &MicrophonePreview::levelChanged);
    preview->startPreview();
    ASSERT_TRUE(hub->isRunning()) << "the preview makes sure the stream runs";
    EXPECT_TRUE(preview->isRunning());

    deliverNoise(100, hostTimeNow());  // one second
    test::drainEvents();
    EXPECT_GT(preview->level(), 0.3f);
    EXPECT_LE(changes.count(), 15);
    EXPECT_GE(changes.count(), 10);

    // Silence lets the level fall back to exactly 0.
    const HostTime later = hostTimeNow() + 2000 * ms;
    // The stamps start well past the last noise buffer, and two seconds of silence leave room for
    // the eleven updates that a decay from full level takes.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(server.fakeCapture.deliver(std::vector<float>(480, 0.0f), later + HostTime(i) * 10 * ms));
    flush();
    test::drainEvents();
    EXPECT_EQ(preview->level(), 0.0f);

    preview->stopPreview();
    settle();
    EXPECT_FALSE(hub->isRunning()) << "nothing else needed the stream";
}

TEST_F(MicrophonePreviewTest, ALevelInFlightAtStopIsNotPublished) {
    preview->startPreview();
    deliverNoise(1, hostTimeNow());  // its level is queued for the main thread
    preview->stopPreview();
    test::drainEvents();
    EXPECT_EQ(preview->level(), 0.0f);
}

TEST_F(MicrophonePreviewTest, StartingTwiceKeepsOneSubscriptionAndStoppingTwiceIsHarmless) {
    preview->startPreview();
    preview->startPreview();
    EXPECT_EQ(hub->subscriberCount(), 1u);
    preview->stopPreview();
    EXPECT_EQ(hub->subscriberCount(), 0u);
    // Capturing starts after the first stop, so the message can come only from the second.
    LogCapture log;
    preview->stopPreview();
    EXPECT_TRUE(log.contains(QStringLiteral("Mic preview stopped"), "MicPreview"));
    EXPECT_FALSE(preview->isRunning());

    // A preview destroyed while running lets go of the stream.
    preview->startPreview();
    preview.reset();
    EXPECT_EQ(hub->subscriberCount(), 0u);
}

TEST_F(MicrophonePreviewTest, ChoosingAnotherMicrophoneKeepsTheBarAlive) {
    preview->startPreview();
    const auto id = preview->subscriberID();
    devices.selectDevice(usb);
    ASSERT_TRUE(devices.waitForListener(5s));
    preview->switchDevice();
    settle();
    EXPECT_EQ(hub->currentDeviceID(), usb);
    // An unchanged ID shows that the subscription moved to the new device and was not dropped and
    // made again.
    EXPECT_EQ(preview->subscriberID(), id);
    deliverNoise(10, hostTimeNow());
    test::drainEvents();
    EXPECT_GT(preview->level(), 0.0f);
}

}  // namespace
