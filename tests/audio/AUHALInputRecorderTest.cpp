/*
 * Checks the recorder's life cycle against a fake capture server that can fail at a chosen step,
 * deliver samples on demand and end a stream. A unit goes through setup, callback registration,
 * start, deliveries and teardown, and the tests look at the returned errors, the number of live
 * streams and what reached the callbacks. Buffers arrive on the unit's processing thread, so tests
 * either wait on a Delivered or use performOnProcessingQueue to get in step with it.
 */
#include "audio/AUHALInputRecorder.h"

#include "platform/fake/FakeAudioServer.h"

#include "TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace murvo;
using namespace std::chrono_literals;
using Kind = AUHALError::Kind;
using Step = FakeAudioCapture::Step;

namespace {

// Copies the first channel into a vector, so that it can be compared with an expected list.
std::vector<float> samplesOf(const PcmBuffer& buffer) {
    const auto samples = buffer.channel(0);
    return {samples.begin(), samples.end()};
}

// What the unit delivered, collected on its processing thread.
struct Delivered {
    // Guards all the fields below, which the callbacks write and the test thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<PcmBuffer, std::uint64_t>> buffers;
    std::vector<AUHALError> ends;
    // One entry per buffer; the end callback adds none.
    std::vector<std::thread::id> threads;

    void attach(AUHALInputRecorder& unit) {
        unit.setOnBuffer([this](const PcmBuffer& buffer, std::uint64_t hostTime) {
            std::lock_guard lock(mutex);
            buffers.emplace_back(buffer, hostTime);
            threads.push_back(std::this_thread::get_id());
            changed.notify_all();
        });
        unit.setOnEnded([this](const AUHALError& error) {
            std::lock_guard lock(mutex);
            ends.push_back(error);
            changed.notify_all();
        });
    }
    // Waits up to 5 s for at least these counts. More arrivals also satisfy it, so a test that
    // needs an exact number checks the sizes afterwards.
    bool waitFor(std::size_t count, std::size_t endCount = 0) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return buffers.size() >= count && ends.size() >= endCount; });
    }
};

// The number in a text is a status code, except for deviceUnavailable, where it is the device id.
// A status of 0 is still printed, while the plain kinds have no number at all.
TEST(AUHALErrorTest, Descriptions) {
    const std::pair<AUHALError, const char*> cases[] = {
        {AUHALError::withStatus(Kind::setDeviceFailed, -10851), "Failed to set AUHAL device: -10851"},
        {AUHALError::deviceUnavailable(73), "AUHAL device unavailable: 73"},
        {AUHALError::withStatus(Kind::instanceCreationFailed, 0), "AUHAL instance creation failed: 0"},
        {AUHALError::withStatus(Kind::getFormatFailed, -2), "Failed to get AUHAL format: -2"},
        {AUHALError::withStatus(Kind::setFormatFailed, -3), "Failed to set AUHAL format: -3"},
        {AUHALError::withStatus(Kind::initializeFailed, -6), "AUHAL initialization failed: -6"},
        {AUHALError::withStatus(Kind::startFailed, -15), "AUHAL start failed: -15"},
        {AUHALError::plain(Kind::componentNotFound), "AUHAL component not found"},
        {AUHALError::plain(Kind::invalidFormat), "Invalid native audio format"},
        {AUHALError::plain(Kind::notSetUp), "AUHAL not set up"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(error.description(), QString::fromUtf8(text));
}

// Fails setup at one step after another. Each step has its own error kind, the server's status
// passes through unchanged, and a stream that was already created is released again. A later start
// reports notSetUp instead of running on half a setup.
TEST(AUHALInputRecorderTest, ASetupThatFailsLeavesNoStreamBehind) {
    struct Case {
        Step step;
        Kind kind;
    } cases[] = {
        {Step::create, Kind::instanceCreationFailed}, {Step::bindDevice, Kind::setDeviceFailed},
        {Step::readFormat, Kind::getFormatFailed},    {Step::setFormat, Kind::setFormatFailed},
        {Step::initialize, Kind::initializeFailed},
    };
    for (const auto& c : cases) {
        FakeAudioCapture capture;
        capture.failAt(c.step, -25);
        AUHALInputRecorder unit(capture);
        const auto error = unit.setup(5);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, AUHALError::withStatus(c.kind, -25));
        EXPECT_EQ(capture.liveStreams(), 0) << error->description().toStdString();
        EXPECT_FALSE(unit.isSetUp());
        EXPECT_EQ(unit.start(), AUHALError::plain(Kind::notSetUp));
    }

    // No step fails here, yet a device rate of 0 is still refused, and the stream is released as
    // for a failing step.
    FakeAudioCapture capture;
    capture.setDeviceSampleRate(0);
    AUHALInputRecorder unit(capture);
    EXPECT_EQ(unit.setup(5), AUHALError::plain(Kind::invalidFormat));
    EXPECT_EQ(capture.liveStreams(), 0);

    // The rate is still 0, so getting componentNotFound shows that availability is checked before
    // the format.
    capture.setAvailable(false);
    EXPECT_EQ(unit.setup(5), AUHALError::plain(Kind::componentNotFound));
}

// Unlike a failed setup, a failed start is followed by an explicit teardown, and only after that
// does the test expect the stream to be gone.
TEST(AUHALInputRecorderTest, AFailedStartIsReportedAndTheStreamGoesWithTheTeardown) {
    FakeAudioCapture capture;
    capture.failAt(Step::start, -4);
    AUHALInputRecorder unit(capture);
    ASSERT_EQ(unit.setup(5), std::nullopt);
    EXPECT_EQ(unit.start(), AUHALError::withStatus(Kind::startFailed, -4));
    unit.teardown();
    EXPECT_EQ(capture.liveStreams(), 0);
}

TEST(AUHALInputRecorderTest, Delivers48kMonoBuffersInOrderOnItsOwnThread) {
    FakeAudioCapture capture;
    capture.setDeviceSampleRate(44100);
    AUHALInputRecorder unit(capture);
    Delivered delivered;
    ASSERT_EQ(unit.setup(7), std::nullopt);
    EXPECT_EQ(capture.lastBoundDevice(), 7u);
    EXPECT_EQ(capture.lastFormatRate(), 48000.0);  // the server converts from the device's rate
    EXPECT_EQ(capture.lastFormatChannels(), 1);
    // The device's own rate stays readable although the stream was asked for 48000.
    EXPECT_EQ(unit.nativeSampleRate(), 44100.0);
    delivered.attach(unit);
    ASSERT_EQ(unit.start(), std::nullopt);

    // The stamps fit the audio: three samples at 48 kHz last 62,500 ns, so the second buffer
    // begins at 1,062,500. Both values must come through unchanged.
    ASSERT_TRUE(capture.deliver({0.1f, 0.2f, 0.3f}, 1'000'000));
    ASSERT_TRUE(capture.deliver({0.4f}, 1'062'500));
    ASSERT_TRUE(capture.deliver({0.5f, 0.6f}, 0));  // no time from the server: stamped now
    ASSERT_TRUE(delivered.waitFor(3));

    std::lock_guard lock(delivered.mutex);
    ASSERT_EQ(delivered.buffers.size(), 3u);
    EXPECT_EQ(samplesOf(delivered.buffers[0].first), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(samplesOf(delivered.buffers[1].first), std::vector<float>{0.4f});
    EXPECT_EQ(delivered.buffers[0].second, 1'000'000u);
    EXPECT_EQ(delivered.buffers[1].second, 1'062'500u);
    EXPECT_GT(delivered.buffers[2].second, 0u);
    for (const auto& [buffer, time] : delivered.buffers) {
        EXPECT_EQ(buffer.format().sampleRate, 48000.0);
        EXPECT_EQ(buffer.channelCount(), 1);
    }
    // The callbacks must never have run on the test thread, which is the one calling deliver.
    for (const auto& id : delivered.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AUHALInputRecorderTest, NothingIsDeliveredAfterTeardown) {
    FakeAudioCapture capture;
    // Declared outside the inner scope so that it outlives the unit whose callbacks write into it.
    Delivered delivered;
    {
        AUHALInputRecorder unit(capture);
        ASSERT_EQ(unit.setup(7), std::nullopt);
        delivered.attach(unit);
        ASSERT_EQ(unit.start(), std::nullopt);
        ASSERT_TRUE(capture.deliver({0.1f}, 10));
        unit.teardown();
        EXPECT_EQ(capture.liveStreams(), 0);
        // With the stream gone, the fake has nowhere to send the samples and returns false.
        EXPECT_FALSE(capture.deliver({0.2f}, 20));
        unit.teardown();  // again: harmless
        EXPECT_EQ(unit.start(), AUHALError::plain(Kind::notSetUp));
    }
    std::lock_guard lock(delivered.mutex);
    // The first buffer was handed over just before the teardown with no wait in between, so it may
    // have been delivered or dropped; both are fine. The second must not appear.
    EXPECT_LE(delivered.buffers.size(), 1u);
}

TEST(AUHALInputRecorderTest, AStreamThatEndsOnItsOwnReportsItOnceAfterItsLastBuffer) {
    FakeAudioCapture capture;
    AUHALInputRecorder unit(capture);
    Delivered delivered;
    ASSERT_EQ(unit.setup(9), std::nullopt);
    delivered.attach(unit);
    ASSERT_EQ(unit.start(), std::nullopt);
    ASSERT_TRUE(capture.deliver({0.1f, 0.2f}, 10));
    ASSERT_TRUE(capture.end(-6));
    // The stream refuses samples once it has ended, even though the unit has not been torn down
    // yet.
    EXPECT_FALSE(capture.deliver({0.3f}, 20));
    ASSERT_TRUE(delivered.waitFor(1, 1));
    // Tearing down before counting means that an extra end report caused by the teardown would be
    // noticed too.
    unit.teardown();
    std::lock_guard lock(delivered.mutex);
    EXPECT_EQ(delivered.buffers.size(), 1u);
    ASSERT_EQ(delivered.ends.size(), 1u);
    // The error names the device from setup, 9, and not the status -6 that the stream ended with.
    EXPECT_EQ(delivered.ends[0], AUHALError::deviceUnavailable(9));
}

// Work handed to performOnProcessingQueue takes its place among the deliveries, so the block
// between two buffers gives 1, 2, 1. The test reads the results without a lock, which relies on
// the call returning only after its block has run.
TEST(AUHALInputRecorderTest, WorkCanBeSlottedBetweenDeliveries) {
    FakeAudioCapture capture;
    AUHALInputRecorder unit(capture);
    ASSERT_EQ(unit.setup(7), std::nullopt);
    std::vector<int> order;  // touched on the processing thread only
    bool nestedInline = false;
    unit.setOnBuffer([&](const PcmBuffer&, std::uint64_t) {
        order.push_back(1);
        // Waiting for the queue from its own thread would deadlock, so a nested call has to run
        // directly.
        unit.performOnProcessingQueue([&] { nestedInline = true; });  // already there: runs at once
    });
    ASSERT_EQ(unit.start(), std::nullopt);
    ASSERT_TRUE(capture.deliver({0.1f}, 10));
    std::thread::id ranOn;
    unit.performOnProcessingQueue([&] {
        order.push_back(2);
        ranOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(capture.deliver({0.2f}, 20));
    // An empty block as a barrier: once it returns, the second delivery has been handled and order
    // can be read.
    unit.performOnProcessingQueue([] {});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(nestedInline);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

}  // namespace
