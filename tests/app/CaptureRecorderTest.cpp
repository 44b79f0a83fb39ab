/*
 * Runs CaptureRecorder on a real AudioRecorder and the hub of HubFixture. Standby fills a ring
 * with delivered buffers, startCapture() takes its pre-roll from that ring, and stopCapture()
 * hands the buffers over and closes the capture.
 */
#include "app/CaptureRecorder.h"

#include "audio/AudioRecorder.h"

#include "../audio/support/HubFixture.h"

#include <gtest/gtest.h>

namespace murvo {
namespace {

// HostTime counts nanoseconds here.
constexpr HostTime ms = 1'000'000;

class CaptureRecorderTest : public test::HubFixture {
protected:
    ~CaptureRecorderTest() override {
        // The recorder refers to the audio recorder, which refers to the base fixture's hub, so
        // they go in that order.
        recorder.reset();
        audioRecorder.reset();
    }

    void makeRecorder() {
        audioRecorder = std::make_unique<AudioRecorder>(*hub);
        recorder = std::make_unique<CaptureRecorder>(*audioRecorder);
    }

    std::unique_ptr<AudioRecorder> audioRecorder;
    std::unique_ptr<CaptureRecorder> recorder;
};

// The key's time reaches the capture on the host clock: the pre-roll starts 300 ms before it.
TEST_F(CaptureRecorderTest, TheKeyPressTimeSetsThePreRollAndTheCaptureIsHandedOverWhole) {
    setStandby(true);
    hub->startStandby();
    settle();
    makeRecorder();

    const HostTime trigger = hostTimeNow();
    // A hundred 10 ms buffers from here end 5 ms before the key press.
    const HostTime start = trigger - 1005 * ms;
    deliver(100, start);

    recorder->startCapture(MonoTime{std::chrono::nanoseconds(trigger)});
    const auto latency = recorder->computeStartLatency();
    ASSERT_TRUE(latency);
    EXPECT_EQ(latency->preRollMs, 300);
    // The pre-roll begins with the buffer that starts 305 ms before the press, the one containing
    // the 300 ms mark.
    EXPECT_EQ(latency->headGapMs, -305);
    EXPECT_FALSE(latency->coldStart);

    deliver(20, trigger);
    auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    // 30 buffers of pre-roll plus the 20 delivered after the press.
    EXPECT_EQ(captured->buffers.size(), 50u);
    EXPECT_EQ(captured->voiceProbabilities.size(), 50u);
    EXPECT_EQ(captured->format, AudioFormat::standard(48000, 1));
    EXPECT_TRUE(captured->encoded) << "trimmed and encoded while recording";
    EXPECT_FALSE(recorder->stopCapture()) << "closed once";
    EXPECT_FALSE(recorder->computeStartLatency()) << "no open capture";

    // A ramp is no speech; the verdict comes back from the encoding worker.
    const AudioEncodeOutcome outcome = test::await(recorder->encodeRecording(std::move(*captured)));
    EXPECT_EQ(outcome.kind, AudioEncodeOutcome::Kind::noSpeech);
}

// Without a key time the whole ring is the pre-roll.
TEST_F(CaptureRecorderTest, WithoutAKeyTimeTheWholeRingIsTaken) {
    setStandby(true);
    hub->startStandby();
    settle();
    makeRecorder();
    deliver(100, hostTimeNow() - 1005 * ms);

    recorder->startCapture(std::nullopt);
    // With no press time there is nothing to measure from, even though a capture is open.
    EXPECT_FALSE(recorder->computeStartLatency());
    const auto captured = recorder->stopCapture();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->buffers.size(), 100u);
}

}  // namespace
}  // namespace murvo
