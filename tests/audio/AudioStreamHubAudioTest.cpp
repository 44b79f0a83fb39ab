/*
 * Plays a speech file into a virtual microphone on a real sound server, records it through the
 * stream hub and the recorder, and compares the recording with the decoded file. The comparison
 * uses correlation because a recording starts at an arbitrary offset from the playback. A test
 * starts the capture or standby first, waits until audio flows, then starts the player, and stops
 * the capture once the player has finished or the source has gone. Half a second is 24000 samples
 * throughout, as the fixture is 48 kHz mono.
 */
#include "audio/AudioDeviceManager.h"
#include "audio/AudioRecorder.h"
#include "audio/AudioStreamHub.h"

#include "data/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/linux/PulseAudioServer.h"
#include "platform/linux/SoundFile.h"

#include "TestSupport.h"
#include "support/AudioFixtures.h"
#include "support/PulseAudioTestTools.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Polls up to 50 times, 100 ms apart, so a source that has only just been created gets about five
// seconds to show up. A failed device query counts as one missed attempt. Returns 0 when the
// source was not found, which callers must check for before using the result.
std::uint32_t sourceID(PulseAudioServer& server, const QString& uid) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (const auto devices = server.devices().devices())
            for (const auto& d : *devices)
                if (d.uid == uid) return d.id;
        std::this_thread::sleep_for(100ms);
    }
    return 0;
}

// Joins the buffers into one run of samples, taking channel 0 only, so the result can be compared
// with the mono fixture.
std::vector<float> samplesOf(const std::vector<PcmBuffer>& buffers) {
    std::vector<float> all;
    for (const auto& b : buffers) all.insert(all.end(), b.channel(0).begin(), b.channel(0).end());
    return all;
}

// Dictation through the shared stream and a capture, against the test sound server's virtual
// microphone (whatever is played into "micsink" is heard by "testmic").
class AudioStreamHubAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here skips the test body but not TearDown, which therefore has to cope
        // with a hub and recorder that were never created.
        ASSERT_TRUE(test::soundServerRunning()) << "start the test sound server (scripts/start-pulseaudio)";
        fixture = test::makeSpeechFixture(folder.path(), "The quick brown fox jumps over the lazy dog.");
        ASSERT_FALSE(fixture.isEmpty());
        const auto decoded = decodeSoundFile(fixture);
        ASSERT_TRUE(decoded);
        // The sample counts in the tests, such as 4800 for 100 ms, hold only at this rate and with
        // one channel.
        ASSERT_EQ(decoded->sampleRate, 48000);
        ASSERT_EQ(decoded->channels, 1);
        played = decoded->samples;
        hub = std::make_unique<AudioStreamHub>(server.capture(), devices, defaults);
        recorder = std::make_unique<AudioRecorder>(*hub);
    }
    void TearDown() override {
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished(5000);
        }
        // The recorder was built on a reference to the hub, so it has to go first.
        recorder.reset();
        hub.reset();
    }

    // Plays the fixture into the microphone without waiting. A generous playback latency:
    // an underrun of the player would put silence into the microphone.
    void startPlaying() {
        player.start("paplay", {"--latency-msec=250", "--device=micsink", fixture});
        ASSERT_TRUE(player.waitForStarted(5000));
    }
    void finishPlaying() {
        ASSERT_TRUE(player.waitForFinished(30000));
        std::this_thread::sleep_for(300ms);  // the tail still on its way through the server
    }

    // Finds the offset at which the two signals agree best and requires a near-perfect match
    // there. The lag serves only the failure message, since silence of unknown length precedes the
    // speech.
    void expectMatches(const std::vector<float>& reference, const std::vector<float>& captured) {
        long lag = 0;
        const double correlation = test::bestCorrelation(reference, captured, &lag);
        EXPECT_GT(correlation, 0.99) << "lag " << lag << ", " << captured.size() << " samples captured";
    }

    // The order of these members matters: defaults uses a path inside folder, and devices uses
    // both server and defaults. Members are constructed in this order and destroyed in reverse, so
    // each one finds what it depends on alive.
    PulseAudioServer server;
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    AudioDeviceManager devices{server.devices(), defaults, defaultClock()};
    std::unique_ptr<AudioStreamHub> hub;
    std::unique_ptr<AudioRecorder> recorder;
    QString fixture;
    std::vector<float> played;
    QProcess player;
};

TEST_F(AudioStreamHubAudioTest, SpeechIntoTheMicrophoneIsCapturedAsPlayed) {
    recorder->startCapture(hostTimeNow());
    ASSERT_TRUE(hub->isRunning()) << "the capture starts the stream";
    EXPECT_EQ(hub->currentDeviceID(), sourceID(server, "testmic"));
    // Playing starts only after a first buffer has arrived; otherwise the beginning of the speech
    // could pass before the stream delivers anything.
    ASSERT_TRUE(test::spinUntil([&] { return !recorder->captureState().buffers.empty(); }));

    startPlaying();
    finishPlaying();
    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    expectMatches(played, samplesOf(captured->buffers));
    // At least one voice probability is expected for each full 480 samples, or 10 ms: one second
    // of audio needs 100 or more.
    EXPECT_GE(captured->voiceProbabilities.size(), samplesOf(captured->buffers).size() / 480);

    ASSERT_TRUE(hub->waitForLifecycle(5s));
    EXPECT_FALSE(hub->isRunning()) << "without standby the stream stops with the capture";
}

TEST_F(AudioStreamHubAudioTest, OnStandbySpeechThatBeganBeforeThePressIsInTheCapture) {
    defaults.setValue(QString::fromLatin1(keys::alwaysListening), true);
    hub->startStandby();
    // Half a second in the ring is more than the 300 ms the capture will reach back, so a short
    // pre-roll cannot be blamed on a ring that was still filling.
    ASSERT_TRUE(test::spinUntil([&] { return hub->ringBuffer().totalFrames() >= 24000; }));

    // Watch the stream for the first sound, as heard by the microphone.
    std::atomic<HostTime> onset = 0;
    // The probe stores the stamp of the first buffer holding a sample above 0.01, and 0 stands for
    // nothing heard yet. The value is atomic because the test thread polls it while a callback may
    // be writing it.
    const auto probe = AudioCaptureHub::SubscriberID::make();
    hub->subscribe(probe, {[&](const PcmBuffer& buffer, HostTime hostTime) {
                               if (onset != 0) return;
                               for (float s : buffer.channel(0))
                                   if (std::fabs(s) > 0.01f) {
                                       onset = hostTime;
                                       return;
                                   }
                           },
                           {}});
    startPlaying();
    ASSERT_TRUE(test::spinUntil([&] { return onset != 0; }));
    // The user starts speaking a moment before pressing the hotkey.
    std::this_thread::sleep_for(100ms);
    const HostTime trigger = hostTimeNow();
    // The probe leaves before the capture joins, so for a moment standby alone keeps the stream
    // running.
    hub->unsubscribe(probe);
    ASSERT_TRUE(hub->isRunning());

    recorder->startCapture(trigger);
    const auto state = recorder->captureState();
    // 300 ms back from the press, up to the newest buffer delivered: shorter than 300 ms only
    // by the audio still on its way from the server.
    EXPECT_GE(state.preRollMs, 200);
    // With a first sound at 1000 ms and a press at about 1100 ms, reaching back 300 ms starts near
    // 800 ms, well before the sound.
    EXPECT_LT(state.firstSampleHostTime, onset.load()) << "the capture reaches back before the speech began";
    const auto latency = recorder->startLatency();
    ASSERT_TRUE(latency);
    // A negative gap means the audio starts ahead of the press. The pre-roll begins with the
    // buffer covering the moment 300 ms back, so the gap may be somewhat below −300 but not above
    // it.
    EXPECT_LE(latency->headGapMs, -300);
    EXPECT_FALSE(latency->coldStart);

    finishPlaying();
    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    // The whole utterance from 100 ms before its first sound.
    const qsizetype first = test::firstAbove(played, 0.01f);
    ASSERT_GE(first, 0);
    // The clamp keeps the start inside the vector when the sound comes early: a first sound at
    // sample 3000 gives 0 rather than −1800.
    const std::vector<float> reference(played.begin() + std::max<qsizetype>(0, first - 4800), played.end());
    expectMatches(reference, samplesOf(captured->buffers));
    ASSERT_TRUE(hub->waitForLifecycle(5s));
    EXPECT_TRUE(hub->isRunning()) << "standby outlives the capture";
}

TEST_F(AudioStreamHubAudioTest, ASourceThatVanishesEndsTheCaptureWithWhatWasRecorded) {
    // A second source fed by the same sink hears the same playback, and it can be removed without
    // touching the sink or the usual microphone.
    const auto module =
        test::loadModule("module-remap-source", {"source_name=vanishmic", "master=micsink.monitor", "channels=1"});
    ASSERT_TRUE(module);
    const std::uint32_t mic = sourceID(server, "vanishmic");
    ASSERT_NE(mic, 0u);
    devices.selectDevice(mic);
    // The selection has to be processed before the capture starts, or the stream could still open
    // on the previous device.
    ASSERT_TRUE(devices.waitForListener(5s));

    int endings = 0;
    recorder->setOnInputEnded([&] { ++endings; });
    recorder->startCapture(hostTimeNow());
    ASSERT_EQ(hub->currentDeviceID(), mic);
    startPlaying();
    // Half a second of audio, however the server sizes its buffers.
    const auto framesSoFar = [&] {
        std::size_t frames = 0;
        for (const auto& buffer : recorder->captureState().buffers) frames += std::size_t(buffer.frameLength());
        return frames;
    };
    ASSERT_TRUE(test::spinUntil([&] { return framesSoFar() >= 24000; }));

    ASSERT_TRUE(test::unloadModule(*module));
    ASSERT_TRUE(test::spinUntil([&] { return endings == 1; })) << "the capture was not told that its input ended";
    // The count is taken once the end has been reported. The 300 ms pause below gives a straggling
    // buffer time to arrive, so an unchanged count at the stop means the recording was really
    // closed.
    const std::size_t atEnd = recorder->captureState().buffers.size();
    EXPECT_TRUE(recorder->captureState().inputEnded);
    std::this_thread::sleep_for(300ms);

    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->buffers.size(), atEnd) << "nothing is added after the input ended";
    const auto samples = samplesOf(captured->buffers);
    EXPECT_GE(samples.size(), 24000u);
    EXPECT_GE(captured->voiceProbabilities.size(), samples.size() / 480);
    // What was recorded is the start of what was played.
    const qsizetype first = test::firstAbove(samples, 0.01f);
    ASSERT_GE(first, 0) << "the recording holds the speech played before the source vanished";
    const qsizetype start = test::firstAbove(played, 0.01f);
    // Guarantees that the 10 ms of lead-in kept below also exist in the fixture, so the expected
    // lag cannot be negative.
    ASSERT_GE(start, 480);
    // The heard part, from 10 ms before its first sound, lies in the played fixture at the same place.
    const std::vector<float> heard(samples.begin() + std::max<qsizetype>(0, first - 480), samples.end());
    ASSERT_GT(heard.size(), 9600u);
    long lag = 0;
    // The recording is the shorter signal here, so it is the one searched for within the fixture,
    // the reverse of expectMatches.
    EXPECT_GT(test::bestCorrelation(heard, played, &lag), 0.99) << heard.size() << " samples heard";
    // The excerpt starts 480 samples before its first sound, or fewer if the recording has fewer.
    // With the fixture's sound at 6000, the expected lag is 5520; if only 200 samples preceded the
    // recorded sound, it is 5800.
    EXPECT_EQ(lag, start - std::min<qsizetype>(480, first));
    ASSERT_TRUE(hub->waitForLifecycle(5s));
    EXPECT_FALSE(hub->isRunning());
    // Checked again at the very end: neither stopping the capture nor stopping the stream may
    // report a second ending.
    EXPECT_EQ(endings, 1);
}

}  // namespace
