/*
 * Checks a ring buffer of timestamped audio buffers and the conversion between host ticks and
 * milliseconds. The ring tests append silent mono buffers whose stamps serve as their identities,
 * then drain the ring and compare stamps, because the samples carry no information there. Draining
 * also empties the ring, so several tests use it both to read the contents and to start afresh.
 * The conversion tests mostly pass an explicit timebase, which makes their expected numbers
 * independent of the machine.
 */
#include "audio/AudioRingBuffer.h"
#include "audio/HostTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace murvo {
namespace {

PcmBuffer frames(qsizetype n) { return PcmBuffer::mono(std::vector<float>(size_t(n), 0.0f)); }

// Reduces entries to their stamps so that one comparison covers both which entries came back and
// their order.
std::vector<HostTime> times(const std::vector<AudioRingBuffer::Entry>& entries) {
    std::vector<HostTime> out;
    for (const auto& e : entries) out.push_back(e.hostTime);
    return out;
}

TEST(AudioRingBuffer, CapacityIsDurationTimesRate) {
    EXPECT_EQ(AudioRingBuffer(1.0, 48000).maxFrames(), 48000);
    EXPECT_EQ(AudioRingBuffer(0.5, 44100).maxFrames(), 22050);
    EXPECT_EQ(AudioRingBuffer(0.0001, 48000).maxFrames(), 4);  // 4.8 truncated
}

TEST(AudioRingBuffer, EvictsWholeOldestBuffersOnceFull) {
    AudioRingBuffer ring(1.0, 48000);
    // Ten buffers of 4800 frames reach the capacity of 48000 exactly, and a ring that is exactly
    // full evicts nothing. The eleventh would make 52800, so one old buffer has to go.
    for (HostTime t = 1; t <= 10; ++t) ring.appendBuffer(frames(4800), t);
    EXPECT_EQ(ring.totalFrames(), 48000);
    EXPECT_EQ(ring.entryCount(), 10);

    ring.appendBuffer(frames(4800), 11);
    EXPECT_EQ(ring.totalFrames(), 48000);
    EXPECT_EQ(ring.entryCount(), 10);
    // This drain leaves the ring empty, so the 48 buffers of 1000 frames that follow fill it
    // exactly again.
    EXPECT_EQ(ring.drain(std::nullopt).front().hostTime, 2u);  // exactly the oldest went

    // Small buffers after it filled: one old buffer out per new one, never above capacity.
    for (HostTime t = 1; t <= 48; ++t) ring.appendBuffer(frames(1000), t);
    for (HostTime t = 49; t <= 60; ++t) {
        ring.appendBuffer(frames(1000), t);
        EXPECT_EQ(ring.totalFrames(), 48000);
        EXPECT_EQ(ring.entryCount(), 48);
    }
}

TEST(AudioRingBuffer, BufferLongerThanCapacityEmptiesTheRing) {
    AudioRingBuffer ring(1.0, 48000);
    ring.appendBuffer(frames(4800), 1);
    // Dropping the first entry still leaves 50000 frames against a limit of 48000, so the new
    // buffer goes as well. Entries are evicted whole, not cut to fit.
    ring.appendBuffer(frames(50000), 2);
    EXPECT_EQ(ring.totalFrames(), 0);
    EXPECT_EQ(ring.entryCount(), 0);
}

TEST(AudioRingBuffer, DrainWithoutTimeTakesEverythingOnce) {
    AudioRingBuffer ring(1.0, 48000);
    ring.appendBuffer(frames(480), 100);
    ring.appendBuffer(frames(480), 200);
    const auto first = ring.drain(std::nullopt);
    EXPECT_EQ(times(first), (std::vector<HostTime>{100, 200}));
    EXPECT_EQ(ring.totalFrames(), 0);
    EXPECT_TRUE(ring.drain(std::nullopt).empty());
}

TEST(AudioRingBuffer, DrainSinceStartsAtTheEntryThatCoversTheTime) {
    struct Case {
        std::vector<HostTime> stamps;
        HostTime since;
        std::vector<HostTime> expected;
    };
    // The start is the last timed entry stamped at or before the requested time: for 250 that is
    // 200, since 300 had not begun. If no timed entry is that old, as with 50, everything is
    // returned. A time past the end, such as 1000, still yields the newest entry.
    const std::vector<Case> cases = {
        {{100, 200, 300, 400}, 250, {200, 300, 400}},
        {{100, 200, 300, 400}, 50, {100, 200, 300, 400}},
        {{100, 200, 300, 400}, 100, {100, 200, 300, 400}},
        {{100, 200, 300, 400}, 400, {400}},
        {{100, 200, 300, 400}, 1000, {400}},
        {{0, 0, 300}, 250, {0, 0, 300}},  // untimed entries never serve as the start
        {{100, 0, 300}, 250, {100, 0, 300}},
    };
    for (const auto& c : cases) {
        AudioRingBuffer ring(1.0, 48000);
        for (HostTime t : c.stamps) ring.appendBuffer(frames(480), t);
        EXPECT_EQ(times(ring.drain(c.since)), c.expected) << "since " << c.since;
        // Entries older than the start are discarded, not kept for later: with 400 only one of
        // four comes back, yet none remain.
        EXPECT_EQ(ring.entryCount(), 0);
    }
}

TEST(AudioRingBuffer, ClearEmptiesAndSharesBuffersWithoutCopying) {
    AudioRingBuffer ring(1.0, 48000);
    const auto buffer = PcmBuffer::mono({0.25f, 0.5f});
    ring.appendBuffer(buffer, 7);
    const auto drained = ring.drain(std::nullopt);
    ASSERT_EQ(drained.size(), 1u);
    // Equal addresses prove shared storage. The local buffer is still alive, so its address cannot
    // have been reused for a copy.
    EXPECT_EQ(drained[0].buffer.channel(0).data(), buffer.channel(0).data());

    ring.appendBuffer(buffer, 8);
    ring.clear();
    EXPECT_EQ(ring.totalFrames(), 0);
    EXPECT_TRUE(ring.drain(std::nullopt).empty());
}

TEST(AudioRingBuffer, AppendAndDrainFromTwoThreadsLoseNothing) {
    AudioRingBuffer ring(1000.0, 48000);  // never evicts here
    qsizetype drained = 0;
    std::thread writer([&] {
        for (HostTime t = 1; t <= 20000; ++t) ring.appendBuffer(frames(10), t);
    });
    for (int i = 0; i < 2000; ++i) drained += qsizetype(ring.drain(std::nullopt).size());
    // The writer may still be appending after the 2000 drains, so the final drain must come after
    // the join or the count could fall short.
    writer.join();
    drained += qsizetype(ring.drain(std::nullopt).size());
    EXPECT_EQ(drained, 20000);
}

TEST(HostTime, MillisecondsToTicksFollowsTheTimebase) {
    EXPECT_EQ(millisecondsToHostTicks(300, HostTimebase{1, 1}), 300'000'000u);
    // A tick lasts 125/3 ns here, so 300,000,000 ns × 3 / 125 gives 7,200,000 ticks.
    EXPECT_EQ(millisecondsToHostTicks(300, HostTimebase{125, 3}), 7'200'000u);
    EXPECT_EQ(millisecondsToHostTicks(0.0000015, HostTimebase{1, 1}), 1u);  // truncated
    EXPECT_EQ(millisecondsToHostTicks(300), 300'000'000u);                  // Linux: nanoseconds
}

TEST(HostTimeDeathTest, TimesThatDoNotFitStopTheProgram) {
    // The threadsafe style runs the death test in a freshly started copy of the program, which
    // suits a binary whose other tests start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(millisecondsToHostTicks(-1.0), "out of range");
    // NaN compares false with every bound, so a range check written only as "less than zero" or
    // "too large" would let it through.
    EXPECT_DEATH(millisecondsToHostTicks(std::nan("")), "out of range");
    EXPECT_DEATH(millisecondsToHostTicks(1e20), "out of range");
}

TEST(HostTime, TicksToMillisecondsIsSignedAndSymmetric) {
    const HostTimebase tb{125, 3};
    // The difference of 7,200,000 ticks × 125 / 3 is 300,000,000 ns, hence 300 ms; swapping the
    // arguments only flips the sign.
    EXPECT_DOUBLE_EQ(hostTicksToMilliseconds(1000, 7'201'000, tb), 300.0);
    EXPECT_DOUBLE_EQ(hostTicksToMilliseconds(7'201'000, 1000, tb), -300.0);
    EXPECT_DOUBLE_EQ(hostTicksToMilliseconds(5, 5, tb), 0.0);
    // The difference is taken unsigned first, so far-apart values do not wrap.
    EXPECT_DOUBLE_EQ(hostTicksToMilliseconds(0, 18'000'000'000'000'000'000u, HostTimebase{1, 1}), 18'000'000'000'000.0);
    const HostTime a = hostTimeNow();
    const HostTime b = hostTimeNow();
    EXPECT_GE(hostTicksToMilliseconds(a, b), 0.0);
}

}  // namespace
}  // namespace murvo
