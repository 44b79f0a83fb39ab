#include "audio/AudioRecorder.h"
#include "audio/OGGOpusEncoder.h"
#include "audio/StreamingEncoder.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace murvo {
namespace {

constexpr std::uint32_t serial = 0x4D757276;
constexpr qsizetype vadFrame = AudioRecorder::vadFrameSamples;

// A capture: faint noise throughout, a 200 Hz voice in the given detector frames, and maybe one
// loud sample somewhere. The probabilities say speech exactly in those frames.
struct Capture {
    std::vector<PcmBuffer> buffers;
    std::vector<float> probabilities;  // ceil(samples / 480): the detector's flush adds the last one
};

struct Burst {
    qsizetype first = 0;  // detector frames [first, last)
    qsizetype last = 0;
};

Capture makeCapture(qsizetype samples, const std::vector<Burst>& bursts, qsizetype bufferFrames,
                    std::optional<std::pair<qsizetype, float>> spike = std::nullopt, float voice = 0.3f) {
    std::vector<float> all = test::whiteNoise(0.002, samples, 7);
    std::vector<float> probabilities(size_t((samples + vadFrame - 1) / vadFrame), 0.1f);
    for (const Burst& burst : bursts) {
        for (qsizetype f = burst.first; f < burst.last && f < qsizetype(probabilities.size()); ++f) {
            probabilities[size_t(f)] = 0.97f;
            for (qsizetype i = f * vadFrame; i < std::min(samples, (f + 1) * vadFrame); ++i) {
                all[size_t(i)] += voice * float(std::sin(2 * M_PI * 200.0 * double(i) / 48000.0));
            }
        }
    }
    if (spike) all[size_t(spike->first)] = spike->second;
    return Capture{test::toBuffers(all, bufferFrames), std::move(probabilities)};
}

AudioEncodeOutcome reference(const Capture& capture) {
    return AudioRecorder::encodeRecording(
        capture.buffers, AudioFormat::standard(48000, 1), capture.probabilities,
        [](const std::vector<PcmBuffer>& b, qsizetype s, qsizetype e, std::int32_t rate, float gain) {
            return OGGOpusEncoder::encode(b, s, e, rate, gain, serial);
        });
}

// Feeds the capture as the recorder does: each buffer, then the probabilities of the detector
// frames it completed, then an advance; the stop hands over everything.
AudioEncodeOutcome streamed(const Capture& capture, StreamingEncoder& encoder) {
    qsizetype received = 0;
    qsizetype given = 0;
    for (const PcmBuffer& buffer : capture.buffers) {
        encoder.appendSamples(buffer);
        received += buffer.frameLength();
        const qsizetype complete = std::min(received / vadFrame, qsizetype(capture.probabilities.size()));
        encoder.appendProbabilities(std::span<const float>(capture.probabilities).subspan(size_t(given), size_t(complete - given)));
        given = complete;
        encoder.advance();
    }
    return encoder.finish(capture.buffers, AudioFormat::standard(48000, 1), capture.probabilities);
}

struct Case {
    const char* name;
    qsizetype samples;
    std::vector<Burst> bursts;
    qsizetype bufferFrames;
    std::optional<std::pair<qsizetype, float>> spike;
    AudioEncodeOutcome::Kind kind;
    qsizetype maxFramesAtStop;  // -1: not checked
    bool restarts = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StreamingEncoderTest : public ::testing::TestWithParam<Case> {};

// The streamed body is the one encodeRecording makes from the whole capture: same pages,
// packets, granules and levels, wherever the trim points fall; and at the stop only the frames
// the recording had not settled yet are left to encode.
TEST_P(StreamingEncoderTest, GivesTheBytesOfTheWholeCaptureEncoding) {
    const Case& c = GetParam();
    const Capture capture = makeCapture(c.samples, c.bursts, c.bufferFrames, c.spike);
    const AudioEncodeOutcome expected = reference(capture);
    StreamingEncoder encoder(48000, serial);
    const AudioEncodeOutcome actual = streamed(capture, encoder);

    ASSERT_EQ(actual.kind, c.kind);
    ASSERT_EQ(expected.kind, c.kind);
    EXPECT_EQ(actual.result.sttData.size(), expected.result.sttData.size());
    EXPECT_TRUE(actual.result.sttData == expected.result.sttData) << "the bodies differ";
    EXPECT_TRUE(actual.result.audioData == expected.result.audioData);
    EXPECT_EQ(actual.result.levels, expected.result.levels);
    EXPECT_EQ(actual.captureLevels, expected.captureLevels);
    if (c.maxFramesAtStop >= 0) {
        EXPECT_LE(encoder.framesEncodedAtFinish(), c.maxFramesAtStop);
    }
    if (c.restarts) {
        EXPECT_GE(encoder.restarts(), 1);
    }
}

// Trim start = first speech frame × 480 − 7,200; end = (last speech frame + 1) × 480 + 9,600.
INSTANTIATE_TEST_SUITE_P(
    TrimPoints, StreamingEncoderTest,
    ::testing::Values(
        Case{"SpeechInTheMiddleEndsInAPartialFrame", 5 * 48000 + 123, {{100, 300}}, 4800, std::nullopt,
             AudioEncodeOutcome::Kind::success, 1},
        Case{"TrimmedRangeOfWholeFrames", 5 * 48000, {{100, 301}}, 4800, std::nullopt, AudioEncodeOutcome::Kind::success, 0},
        Case{"SpeechUpToTheLastPartialFrame", 3 * 48000 + 301, {{50, 301}}, 4800, std::nullopt,
             AudioEncodeOutcome::Kind::success, 7},
        Case{"SpeechFromTheFirstSample", 4 * 48000, {{0, 200}}, 1024, std::nullopt, AudioEncodeOutcome::Kind::success, 1},
        Case{"TwoBurstsAcrossALongPause", 8 * 48000 + 17, {{50, 150}, {600, 700}}, 480, std::nullopt,
             AudioEncodeOutcome::Kind::success, 1},
        Case{"OddBufferSizes", 6 * 48000 + 999, {{30, 555}}, 1001, std::nullopt, AudioEncodeOutcome::Kind::success, -1},
        Case{"ALouderSampleLateStartsOver", 6 * 48000, {{40, 560}}, 4800, std::pair<qsizetype, float>{500 * 480 + 3, 0.9f},
             AudioEncodeOutcome::Kind::success, -1, true},
        Case{"TheLoudestSampleAfterTheTrimEnd", 6 * 48000, {{40, 200}}, 4800, std::pair<qsizetype, float>{520 * 480, -0.8f},
             AudioEncodeOutcome::Kind::success, 1, true},
        Case{"AllSilence", 4 * 48000 + 5, {}, 4800, std::nullopt, AudioEncodeOutcome::Kind::noSpeech, -1},
        Case{"SpeechTooShortToCount", 4 * 48000, {{100, 104}}, 4800, std::nullopt, AudioEncodeOutcome::Kind::noSpeech, -1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(StreamingEncoderEdgeTest, CapturesTheLiveFeedCannotEncodeStillGiveTheWholeCaptureEncoding) {
    // No detector probabilities: the whole capture is kept.
    Capture undetected = makeCapture(2 * 48000 + 77, {}, 4800);
    undetected.probabilities.clear();
    // A buffer without samples in the middle of speech.
    Capture gap = makeCapture(3 * 48000, {{20, 280}}, 4800);
    gap.buffers[10] = PcmBuffer::withoutFloatData(AudioFormat::standard(48000, 1), gap.buffers[10].frameLength());
    // Nothing fed live at all: the stop hands over everything.
    const Capture unfed = makeCapture(3 * 48000 + 5, {{20, 280}}, 4800);

    for (const Capture* capture : {&undetected, &gap}) {
        StreamingEncoder encoder(48000, serial);
        const AudioEncodeOutcome actual = streamed(*capture, encoder);
        const AudioEncodeOutcome expected = reference(*capture);
        ASSERT_EQ(actual.kind, AudioEncodeOutcome::Kind::success);
        EXPECT_TRUE(actual.result.sttData == expected.result.sttData);
        EXPECT_EQ(actual.result.levels, expected.result.levels);
    }
    StreamingEncoder encoder(48000, serial);
    const AudioEncodeOutcome actual = encoder.finish(unfed.buffers, AudioFormat::standard(48000, 1), unfed.probabilities);
    EXPECT_TRUE(actual.result.sttData == reference(unfed).result.sttData);
}

}  // namespace
}  // namespace murvo
