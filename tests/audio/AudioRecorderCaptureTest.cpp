/*
 * Follows a capture from the key press to the finished buffers, using a hub whose fake stream is
 * fed numbered 10 ms buffers. On standby the hub's ring already holds audio, and starting a
 * capture takes its tail as pre-roll before live buffers are added; without a stream the capture
 * starts one and later lets it stop. Host times passed to deliver and startCapture decide how much
 * pre-roll is taken and what the latency figures say. Stopping hands over the buffers with their
 * voice probabilities and, for speech, an encoding made along the way.
 */
#include "audio/AudioRecorder.h"
#include "audio/OGGOpusEncoder.h"

#include "platform/Log.h"

#include "support/AudioFixtures.h"
#include "support/HubFixture.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Host times count nanoseconds, so this is one millisecond.
constexpr HostTime ms = 1'000'000;

class AudioRecorderCaptureTest : public test::HubFixture {
protected:
    // The recorder works on the hub owned by the base fixture, so it has to go first.
    ~AudioRecorderCaptureTest() override { recorder.reset(); }

    // Called by each test once the hub is in the state it needs, because some tests start the
    // stream before a recorder exists.
    void makeRecorder() { recorder = std::make_unique<AudioRecorder>(*hub); }

    // The ramp value of sample n, as HubFixture::deliver writes it.
    static float rampAt(std::uint64_t n) { return float(double(n % 100000) * 1e-6); }

    static std::vector<float> samplesOf(const std::vector<PcmBuffer>& buffers) {
        std::vector<float> all;
        // Joins the first channel of each buffer, so a gap or repeat at a buffer boundary shows up
        // as a wrong sample.
        for (const auto& b : buffers) all.insert(all.end(), b.channel(0).begin(), b.channel(0).end());
        return all;
    }

    std::unique_ptr<AudioRecorder> recorder;
};

TEST_F(AudioRecorderCaptureTest, OnStandbyACaptureBeginsThreeHundredMillisecondsBeforeThePress) {
    setStandby(true);
    hub->startStandby();
    settle();
    makeRecorder();

    // A second of audio in the ring, buffers of 10 ms; the press comes 5 ms after the last one ended.
    const HostTime trigger = hostTimeNow();
    // 100 buffers last 1000 ms, so starting 1005 ms back ends them 5 ms before the press.
    const HostTime start = trigger - 1005 * ms;
    deliver(100, start);
    ASSERT_EQ(hub->ringBuffer().totalFrames(), 48000);

    recorder->startCapture(trigger);
    const auto state = recorder->captureState();
    EXPECT_TRUE(state.isOpen);
    ASSERT_EQ(state.buffers.size(), 30u) << "from the entry during which press − 300 ms fell";
    EXPECT_EQ(state.preRollMs, 300);
    // Press − 300 ms is start + 705 ms, inside the entry that covers 700 to 710 ms. Entries are
    // taken whole, so entries 70 to 99 make up the 30 buffers.
    EXPECT_EQ(state.firstSampleHostTime, start + 700 * ms);
    const auto latency = recorder->startLatency();
    ASSERT_TRUE(latency);
    // First sample minus press: 700 − 1005. A negative gap means that the audio begins before the
    // key went down.
    EXPECT_EQ(latency->headGapMs, -305);
    EXPECT_EQ(latency->preRollMs, 300);
    EXPECT_FALSE(latency->coldStart);
    // Both figures depend on real time, so only their order and sign can be checked.
    EXPECT_GE(latency->keyToDrainMs, latency->uiPathMs);
    EXPECT_GE(latency->uiPathMs, 0);

    deliver(20, trigger);
    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    ASSERT_EQ(captured->buffers.size(), 50u);
    const auto samples = samplesOf(captured->buffers);
    // The pre-roll begins at sample 70 · 480 = 33600 and the ramp must run on into the 20 live
    // buffers. The assertion stops at the first wrong sample instead of reporting thousands.
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_FLOAT_EQ(samples[i], rampAt(70 * 480 + i)) << "at " << i;
    EXPECT_EQ(captured->voiceProbabilities.size(), 50u) << "one probability per 480 samples, pre-roll included";
    EXPECT_EQ(captured->format, AudioFormat::standard(48000, 1));

    // The stream stays on standby, with an empty ring: the next capture gets none of this one.
    EXPECT_TRUE(hub->isRunning());
    EXPECT_EQ(hub->subscriberCount(), 0u);
    EXPECT_EQ(hub->ringBuffer().entryCount(), 0);
    // Stopping closed the capture, so a second stop has nothing to return.
    EXPECT_FALSE(recorder->stopCapture());
}

TEST_F(AudioRecorderCaptureTest, WithoutAStreamACaptureStartsColdAndStopsTheStreamAfterwards) {
    makeRecorder();
    EXPECT_FALSE(recorder->stopCapture()) << "nothing open";
    // Stopping with nothing open must not open a stream as a side effect.
    EXPECT_EQ(server.fakeCapture.createdStreams(), 0);

    const HostTime trigger = hostTimeNow();
    recorder->startCapture(trigger);
    ASSERT_TRUE(hub->isRunning()) << "the capture started the stream";
    EXPECT_EQ(recorder->captureState().preRollMs, 0);
    EXPECT_FALSE(recorder->startLatency()) << "no sample yet";

    deliver(1, trigger + 40 * ms);
    const auto latency = recorder->startLatency();
    ASSERT_TRUE(latency);
    // Positive this time: the first sample came 40 ms after the press, and that much speech is
    // lost on a cold start.
    EXPECT_EQ(latency->headGapMs, 40);
    EXPECT_TRUE(latency->coldStart);

    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->buffers.size(), 1u);
    // The stream is shut down after stopCapture has returned, so its state is read only once
    // things have settled.
    settle();
    EXPECT_FALSE(hub->isRunning());
    EXPECT_EQ(server.fakeCapture.runningStreams(), 0);
}

TEST_F(AudioRecorderCaptureTest, AStoppedCaptureComesEncodedAsTheWholeCaptureEncodingWouldBe) {
    makeRecorder();
    const std::vector<float> speech = test::speechWithSilence(0.6);
    ASSERT_FALSE(speech.empty());
    const HostTime trigger = hostTimeNow();
    recorder->startCapture(trigger);
    // Chunks of 480 samples are 10 ms each, and the last may be shorter. Multiplying before
    // dividing keeps the timestamps exact in integers: i = 480 gives 10,000,000 ns.
    for (std::size_t i = 0; i < speech.size(); i += 480) {
        const std::vector<float> chunk(speech.begin() + qsizetype(i), speech.begin() + qsizetype(std::min(speech.size(), i + 480)));
        ASSERT_TRUE(server.fakeCapture.deliver(chunk, trigger + HostTime(i) * 1'000'000'000ull / 48000ull));
    }
    flush();
    auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    ASSERT_TRUE(captured->encoded) << "encoded while recording";
    // Stopping returns while the encoding may still be finishing; the result is compared only when
    // it is complete.
    captured->encoded->waitForFinished();
    const AudioEncodeOutcome streamed = captured->encoded->result();
    ASSERT_EQ(streamed.kind, AudioEncodeOutcome::Kind::success);
    // An Ogg page header takes 27 bytes before its segment table and holds the serial number at
    // offset 14, so this also guards the read below.
    ASSERT_GT(streamed.result.sttData.size(), 27);

    // The same capture encoded whole, into a stream of the same serial number.
    const auto serial = qFromLittleEndian<quint32>(streamed.result.sttData.constData() + 14);
    // The serial number is written into every Ogg page. Reusing it lets the two encodings be
    // compared byte for byte.
    const AudioEncodeOutcome whole = AudioRecorder::encodeRecording(
        captured->buffers, captured->format, captured->voiceProbabilities,
        [serial](const std::vector<PcmBuffer>& b, qsizetype s, qsizetype e, std::int32_t rate, float gain) {
            return OGGOpusEncoder::encode(b, s, e, rate, gain, serial);
        });
    EXPECT_TRUE(streamed.result.sttData == whole.result.sttData);
    EXPECT_EQ(streamed.result.levels, whole.result.levels);
}

TEST_F(AudioRecorderCaptureTest, WithoutATriggerTheWholeRingIsPreRoll) {
    hub->prewarm();
    settle();
    makeRecorder();
    deliver(40, hostTimeNow() - 400 * ms);
    // With no press time there is no point to cut the ring at, so all 40 entries, 400 ms, are
    // taken.
    recorder->startCapture();
    const auto state = recorder->captureState();
    EXPECT_EQ(state.buffers.size(), 40u);
    EXPECT_EQ(state.preRollMs, 400);
    EXPECT_FALSE(recorder->startLatency()) << "no trigger, no latency figures";
}

TEST_F(AudioRecorderCaptureTest, OpeningTwiceDropsTheStaleSubscriptionAndItsAudio) {
    setStandby(true);
    hub->startStandby();
    settle();
    makeRecorder();
    const HostTime now = hostTimeNow();
    recorder->startCapture(now - 1300 * ms);
    // These entries run from now − 1000 to now − 600 ms, so the ring ends before the second
    // press's 300 ms window begins.
    deliver(40, now - 1000 * ms);  // collected by the first capture, up to 600 ms before the second press
    ASSERT_EQ(recorder->captureState().buffers.size(), 40u);
    LogCapture log;
    recorder->startCapture(now);
    EXPECT_TRUE(log.contains(QStringLiteral("startCapture while already subscribed — dropping stale subscription"),
                             "AudioRecorder"));
    // The old subscription was replaced, not added to; two would collect each buffer twice.
    EXPECT_EQ(hub->subscriberCount(), 1u);
    // The last ring entry began at now − 610 ms and is still the one in force at now − 300 ms. It
    // joins these two for a total of three, and the first capture's 40 are gone.
    deliver(2, hostTimeNow());
    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    // The ring's entry during which press − 300 ms fell, then the two live ones; the detector
    // was reset, so its probabilities match exactly these.
    EXPECT_EQ(captured->buffers.size(), 3u);
    EXPECT_EQ(captured->voiceProbabilities.size(), 3u);
}

TEST_F(AudioRecorderCaptureTest, ADeviceChangeDuringACaptureKeepsItRecording) {
    setStandby(true);
    hub->startStandby();
    settle();
    // The hub learns of the new selection through the device manager, so that has to be listening
    // first.
    devices.startListening();
    makeRecorder();
    recorder->startCapture(hostTimeNow());
    deliver(5, hostTimeNow());

    devices.selectDevice(usb);
    // Audio delivered before the new stream runs would not test the switch.
    ASSERT_TRUE(waitForStreamOn(usb));
    deliver(5, hostTimeNow());
    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->buffers.size(), 10u);
    // Five buffers from each device at full length: the change neither drops nor pads any audio.
    EXPECT_EQ(samplesOf(captured->buffers).size(), 10u * 480);
}

TEST_F(AudioRecorderCaptureTest, AnInputThatEndsClosesTheCaptureWithWhatWasRecorded) {
    makeRecorder();
    int endings = 0;
    // Counts calls, so that the last line can show the ending was reported just once.
    recorder->setOnInputEnded([&] { ++endings; });
    recorder->startCapture(hostTimeNow());
    deliver(7, hostTimeNow());

    ASSERT_TRUE(server.fakeCapture.end(-15));
    ASSERT_TRUE(test::spinUntil([&] { return endings == 1; }));
    settle();
    EXPECT_TRUE(recorder->captureState().inputEnded);
    // The stream came back for the subscribed capture, but nothing more is recorded.
    if (server.fakeCapture.runningStreams() > 0) deliver(3, hostTimeNow());

    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    // Seven rather than ten: audio from a restarted stream is not appended to a capture whose
    // input has ended.
    EXPECT_EQ(captured->buffers.size(), 7u);
    EXPECT_EQ(captured->voiceProbabilities.size(), 7u);
    settle();
    // Once the capture is closed nobody needs the stream, and without standby it stops.
    EXPECT_FALSE(hub->isRunning());
    EXPECT_EQ(endings, 1);
}

}  // namespace
