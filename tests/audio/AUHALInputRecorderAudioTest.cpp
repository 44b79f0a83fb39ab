/*
 * Runs the recorder against a real PulseAudio server: one test plays speech into a virtual
 * microphone and compares it with what was captured, the other removes the source during a
 * recording. Both look up the source's id, set the unit up, attach a Capture, start, wait for
 * buffers, tear down and then check. Callbacks fill the Capture while the test thread waits on its
 * condition variable, so its mutex guards everything they share.
 */
#include "audio/AUHALInputRecorder.h"

#include "platform/linux/PulseAudioServer.h"
#include "platform/linux/SoundFile.h"

#include "TestSupport.h"
#include "support/PulseAudioTestTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

std::uint64_t nowNs() {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

// Polls up to 50 times with 100 ms between tries, about 5 s, because a source may show up in the
// device list only some time after it was created. A result of 0 means not found, and the callers
// assert against it.
std::uint32_t sourceID(PulseAudioServer& server, const QString& uid) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (const auto devices = server.devices().devices())
            for (const auto& d : *devices)
                if (d.uid == uid) return d.id;
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

struct Capture {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<PcmBuffer> buffers;
    std::vector<std::uint64_t> times;
    int ends = 0;
    // Counts buffers that arrive once an end has been reported; a stream that ends properly leaves
    // it at 0.
    int buffersAfterEnd = 0;

    void attach(AUHALInputRecorder& unit) {
        unit.setOnBuffer([this](const PcmBuffer& buffer, std::uint64_t time) {
            std::lock_guard lock(mutex);
            if (ends > 0) ++buffersAfterEnd;
            buffers.push_back(buffer);
            times.push_back(time);
            changed.notify_all();
        });
        unit.setOnEnded([this](const AUHALError&) {
            std::lock_guard lock(mutex);
            ++ends;
            changed.notify_all();
        });
    }
    // The predicate runs with the mutex held, so it can read the fields directly but must not call
    // samples(), which would lock the same non-recursive mutex again. On a timeout the result is
    // the predicate's last value.
    template <typename P>
    bool waitUntil(P predicate, std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return predicate(); });
    }
    // Joins the first channel of the buffers in order of arrival. It takes the mutex itself, so
    // call it before locking in the test body.
    std::vector<float> samples() {
        std::lock_guard lock(mutex);
        std::vector<float> all;
        for (const auto& b : buffers) all.insert(all.end(), b.channel(0).begin(), b.channel(0).end());
        return all;
    }
};

class AUHALInputRecorderAudioTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body. The server member is constructed before this
    // check, so its constructor also runs when no sound server is up.
    void SetUp() override { ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)"; }
    PulseAudioServer server;
    test::TempFolder folder;
};

TEST_F(AUHALInputRecorderAudioTest, SpeechPlayedIntoTheMicrophoneIsCapturedAsPlayed) {
    const QString fixture = test::makeSpeechFixture(folder.path(), "The quick brown fox jumps over the lazy dog.");
    ASSERT_FALSE(fixture.isEmpty());
    const auto played = decodeSoundFile(fixture);
    ASSERT_TRUE(played);
    ASSERT_EQ(played->sampleRate, 48000);
    ASSERT_EQ(played->channels, 1);

    const std::uint32_t mic = sourceID(server, "testmic");
    ASSERT_NE(mic, 0u);
    AUHALInputRecorder unit(server.capture());
    Capture capture;
    ASSERT_EQ(unit.setup(mic), std::nullopt);
    capture.attach(unit);
    const std::uint64_t started = nowNs();
    ASSERT_EQ(unit.start(), std::nullopt);
    // Playback starts only once audio is flowing, or the first words could be lost while the
    // stream is still starting.
    ASSERT_TRUE(capture.waitUntil([&] { return !capture.buffers.empty(); }));

    // A generous playback latency: an underrun of the player on a busy machine would put
    // silence into the microphone, which is not what this test is about.
    ASSERT_TRUE(test::runTool("paplay", {"--latency-msec=250", "--device=micsink", fixture}, 30000));
    // Gives the end of the speech, still on its way through the buffers, time to arrive before the
    // stream is closed.
    std::this_thread::sleep_for(300ms);
    unit.teardown();

    const auto captured = capture.samples();
    long lag = 0;
    // Recording began before playback, so the speech sits at an unknown offset in the capture; the
    // search finds the best one and reports it as the lag.
    const double correlation = test::bestCorrelation(played->samples, captured, &lag);
    EXPECT_GT(correlation, 0.99) << "lag " << lag;
    if (correlation <= 0.99) {
        // Tell a gap (later parts at another lag) from damaged audio (one part off).
        const std::size_t part = played->samples.size() / 6;
        // Each lag is printed relative to the part's own place in the fixture, so undisturbed
        // audio gives six equal numbers. If 480 extra samples slipped in before part 3, parts 0 to
        // 2 might print 5000 and parts 3 to 5 then print 5480.
        for (std::size_t k = 0; k < 6; ++k) {
            const std::vector<float> piece(played->samples.begin() + long(k * part),
                                           played->samples.begin() + long((k + 1) * part));
            long at = 0;
            const double c = test::bestCorrelation(piece, captured, &at);
            ADD_FAILURE() << "part " << k << ": correlation " << c << " at lag " << at - long(k * part);
        }
    }

    std::lock_guard lock(capture.mutex);
    std::uint64_t frames = 0;
    for (std::size_t i = 0; i < capture.buffers.size(); ++i) {
        EXPECT_EQ(capture.buffers[i].format().sampleRate, 48000.0);
        EXPECT_EQ(capture.buffers[i].channelCount(), 1);
        if (i > 0) {
            EXPECT_GE(capture.times[i], capture.times[i - 1]);
        }
        frames += capture.buffers[i].frameLength();
    }
    // Stamps follow the audio: the first sample was taken after the start was asked for,
    // and the stamps advance with the samples (loosely; they carry scheduling jitter).
    EXPECT_GT(capture.times.front(), started - 100'000'000);
    // The span runs from the first stamp to the last one, so it does not cover the last buffer's
    // own audio, and that buffer's length is taken off below. With 100 buffers of 480 frames, 99 *
    // 480 / 48 frames per ms gives 990 ms.
    const double stampedMs = double(capture.times.back() - capture.times.front()) / 1e6;
    const double audioMs = double(frames - capture.buffers.back().frameLength()) / 48.0;
    EXPECT_NEAR(stampedMs, audioMs, 150.0);
}

TEST_F(AUHALInputRecorderAudioTest, ASourceThatVanishesEndsTheStreamCleanly) {
    // Creates a separate source on top of micsink's monitor, so that it can be removed without
    // touching the microphone the other test uses.
    const auto module = test::loadModule("module-remap-source",
                                         {"source_name=vanishmic", "master=micsink.monitor", "channels=1"});
    ASSERT_TRUE(module);
    const std::uint32_t mic = sourceID(server, "vanishmic");
    ASSERT_NE(mic, 0u);

    AUHALInputRecorder unit(server.capture());
    Capture capture;
    ASSERT_EQ(unit.setup(mic), std::nullopt);
    capture.attach(unit);
    ASSERT_EQ(unit.start(), std::nullopt);
    // Several buffers show that the stream is really running before its source is taken away.
    ASSERT_TRUE(capture.waitUntil([&] { return capture.buffers.size() >= 5; }));

    ASSERT_TRUE(test::unloadModule(*module));
    ASSERT_TRUE(capture.waitUntil([&] { return capture.ends > 0; })) << "the end of the stream was not reported";
    // Leaves time for a second end report or a late buffer to show up, which the counts below
    // would then reveal.
    std::this_thread::sleep_for(200ms);
    unit.teardown();
    // Locked only after the teardown, so that a callback still under way can get the mutex and
    // finish.
    std::lock_guard lock(capture.mutex);
    EXPECT_EQ(capture.ends, 1);
    EXPECT_EQ(capture.buffersAfterEnd, 0);

    // A unit for a device that no longer exists fails its setup and keeps nothing.
    AUHALInputRecorder next(server.capture());
    const auto error = next.setup(mic);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AUHALError::Kind::setDeviceFailed);
}

}  // namespace
