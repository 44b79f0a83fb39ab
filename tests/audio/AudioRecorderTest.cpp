/*
 * Checks how a finished capture becomes a file: voice probabilities pick the range to keep, the
 * capture's peak sets the gain, and that range goes to an Opus encoder or, if it fails, to 16 kHz
 * WAV. The encoder is passed in as a function, so a test can record the range and gain it was
 * given and make it fail on demand. Probabilities are one per 480 samples whatever the buffer
 * size, and an unreadable buffer still takes up its length. The outcome is encoded audio, "no
 * speech" or a failure.
 */
#include "audio/AudioConverter.h"
#include "audio/AudioRecorder.h"
#include "audio/NoiseProcessor.h"
#include "audio/OGGOpusDecoder.h"
#include "audio/OGGOpusEncoder.h"
#include "platform/Log.h"
#include "support/AudioFixtures.h"
#include "support/OggOracle.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace murvo {
namespace {

using test::sine;
using test::toBuffers;

// What encodeRecording handed the Opus encoder.
struct OpusCall {
    // The defaults can't be mistaken for a real call: a start of 0 is valid, -1 is not.
    bool called = false;
    qsizetype start = -1;
    qsizetype end = -1;
    std::int32_t bitrate = 0;
    float gain = 0.0f;
};

// The returned function keeps a reference to the call, which must outlive it. A failing encoder
// still records its arguments, and a working one runs the real encoder so that the output can be
// decoded.
AudioRecorder::OpusEncodeFunction recordingEncoder(OpusCall& call, bool fail = false) {
    return [&call, fail](const std::vector<PcmBuffer>& buffers, qsizetype start, qsizetype end, std::int32_t bitrate,
                         float gain) -> std::optional<QByteArray> {
        call = OpusCall{true, start, end, bitrate, gain};
        if (fail) return std::nullopt;
        return OGGOpusEncoder::encode(buffers, start, end, bitrate, gain);
    };
}

// Runs a capture's buffers through the voice detector the way the recorder does.
std::vector<float> detect(const std::vector<PcmBuffer>& buffers) {
    NoiseProcessor processor;
    for (const auto& buffer : buffers) processor.process(buffer);
    processor.flush(AudioFormat{});
    return processor.vadProbabilities();
}

std::vector<qint16> wavSamples(const QByteArray& wav) {
    std::vector<qint16> out;
    // Samples follow a 44-byte header, two bytes each; the bound keeps an odd last byte from being
    // read as half a sample.
    for (qsizetype at = 44; at + 1 < wav.size(); at += 2) out.push_back(qFromLittleEndian<qint16>(wav.constData() + at));
    return out;
}

TEST(EncodeRecording, SpeechIsTrimmedNormalisedAndDecodes) {
    const auto samples = test::speechWithSilence(1.5);
    // There are 1.5 s of silence at each end, so anything above 3 s means that speech is present.
    ASSERT_GT(samples.size(), 48000u * 3);
    const auto buffers = toBuffers(samples, 1024);  // device-sized buffers, not VAD frames
    const auto probabilities = detect(buffers);

    LogCapture log;
    OpusCall call;
    const auto outcome = AudioRecorder::encodeRecording(buffers, AudioFormat{}, probabilities, recordingEncoder(call));
    ASSERT_EQ(outcome.kind, AudioEncodeOutcome::Kind::success);
    const auto& result = outcome.result;
    // The same bytes serve both purposes; nothing is encoded twice with different settings.
    EXPECT_EQ(result.sttData, result.audioData);
    EXPECT_TRUE(result.sttData.startsWith("OggS"));
    EXPECT_TRUE(log.contains(QStringLiteral("Audio encoded — %1 bytes (OGG/Opus)").arg(result.sttData.size()), "AudioRecorder"));

    // The kept range is the speech plus 150 ms before and 200 ms after (give or take the
    // detector's reaction time), well inside the silences around it.
    const qsizetype speechFirst = test::firstAbove(samples, 0.02f);
    const qsizetype speechLast = test::lastAbove(samples, 0.02f);
    ASSERT_TRUE(call.called);
    EXPECT_EQ(call.bitrate, 24000);
    // 7200 samples are 150 ms and 9600 are 200 ms at 48 kHz. The detector may react up to 4800
    // samples late or 9600 early at the start, and the end has a similar margin.
    EXPECT_LE(call.start, speechFirst - 7200 + 4800);
    EXPECT_GE(call.start, speechFirst - 7200 - 9600);
    EXPECT_GE(call.end, speechLast + 9600 - 4800);
    EXPECT_LE(call.end, speechLast + 9600 + 14400);
    // At least a second of silence has to be cut at either end, so a range left untrimmed fails
    // here even if it contains the speech.
    EXPECT_GT(call.start, 48000);
    EXPECT_LT(call.end, qsizetype(samples.size()) - 48000);

    // Peak normalised: gain 0.95 / peak of the capture.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(call.gain, 0.95f / peak, 1e-4);

    const auto decoded = test::readWithOpusfile(result.sttData);
    ASSERT_TRUE(decoded);
    // Rounds up to whole packets of 960 samples: a range of 961 needs two.
    const qsizetype packets = (call.end - call.start + 959) / 960;
    EXPECT_EQ(decoded->samplesRead, 960 * packets - 312);
    float decodedPeak = 0;
    for (float s : decoded->samples) decodedPeak = std::max(decodedPeak, std::fabs(s));
    // Opus is lossy and does not keep peaks exactly, hence the wide tolerance.
    EXPECT_NEAR(decodedPeak, 0.95f, 0.12f);

    ASSERT_TRUE(result.levels);
    // The levels describe the capture before the gain, so the peak here is the microphone's and
    // not 0.95.
    EXPECT_NEAR(result.levels->peakDbfs, 20.0 * std::log10(peak), 0.01);
    EXPECT_GT(result.levels->snrDb, 30.0f);  // speech against the digital silence of the paddings
}

TEST(EncodeRecording, AllSilenceIsNoSpeechWithTheCaptureLevels) {
    const auto buffers = toBuffers(std::vector<float>(48000 * 2, 0.0f), 1024);
    LogCapture log;
    OpusCall call;
    const auto outcome = AudioRecorder::encodeRecording(buffers, AudioFormat{}, detect(buffers), recordingEncoder(call));
    EXPECT_EQ(outcome.kind, AudioEncodeOutcome::Kind::noSpeech);
    EXPECT_FALSE(call.called);
    // Levels are returned although nothing was encoded, so a caller can tell how quiet the input
    // was.
    ASSERT_TRUE(outcome.captureLevels);
    EXPECT_FLOAT_EQ(outcome.captureLevels->peakDbfs, -120.0f);
    EXPECT_TRUE(log.contains("VAD: no speech detected, discarding", "AudioRecorder"));

    // Shorter than 200 ms: no speech and no levels.
    const auto brief = toBuffers(std::vector<float>(4800, 0.0f));
    const auto briefOutcome = AudioRecorder::encodeRecording(brief, AudioFormat{}, detect(brief));
    EXPECT_EQ(briefOutcome.kind, AudioEncodeOutcome::Kind::noSpeech);
    // 4800 samples are five frames of 20 ms, below the ten that statistics need.
    EXPECT_FALSE(briefOutcome.captureLevels);
}

TEST(EncodeRecording, WithoutProbabilitiesTheWholeCaptureIsKept) {
    const auto buffers = toBuffers(sine(440, 0.5, 24000), 1000);
    LogCapture log;
    OpusCall call;
    // An empty probability list means that the detector gave no data, which is different from a
    // list of low values: the audio is kept rather than discarded as silence.
    const auto outcome = AudioRecorder::encodeRecording(buffers, AudioFormat{}, {}, recordingEncoder(call));
    ASSERT_EQ(outcome.kind, AudioEncodeOutcome::Kind::success);
    EXPECT_EQ(call.start, 0);
    EXPECT_EQ(call.end, 24000);
    EXPECT_TRUE(log.contains("VAD: no data available, using full range", "AudioRecorder"));
    // 24000 samples in buffers of 1000 make 24 buffers, and at 48 kHz they last half a second.
    EXPECT_TRUE(log.contains("Encoding: 24 buffers, 24000 frames, 0.50s", "AudioRecorder"));
}

TEST(EncodeRecording, GainFollowsTheCapturePeak) {
    struct Case {
        float peak;
        float gain;
    };
    // The gain is 0.95 / peak, so 0.5 gives 1.9 and a full-scale 1.0 is turned down to 0.95. Peaks
    // of 0.001 and below keep a gain of 1, which stops near-silence from being blown up about a
    // thousandfold.
    for (const Case c : {Case{0.5f, 1.9f}, Case{0.0008f, 1.0f}, Case{0.001f, 1.0f}, Case{1.0f, 0.95f}}) {
        // The peak sits outside the kept range: it still sets the gain.
        auto samples = sine(440, 0.0001, 48000);
        samples[5] = c.peak;
        std::vector<float> probabilities(100, 0.0f);
        // Entries 60 to 79 cover samples 28800 to 38399. With 150 ms in front the range starts at
        // 21600, far from the peak at sample 5.
        std::fill(probabilities.begin() + 60, probabilities.begin() + 80, 0.99f);
        OpusCall call;
        AudioRecorder::encodeRecording(toBuffers(samples), AudioFormat{}, probabilities, recordingEncoder(call));
        EXPECT_EQ(call.start, 60 * 480 - 7200);
        EXPECT_NEAR(call.gain, c.gain, 1e-5) << c.peak;
    }
}

TEST(EncodeRecording, FallsBackToWavWhenOpusFails) {
    const auto buffers = toBuffers(sine(440, 0.5, 48000), 1000);
    LogCapture log;
    OpusCall call;
    const auto outcome = AudioRecorder::encodeRecording(buffers, AudioFormat{}, {}, recordingEncoder(call, true));
    ASSERT_EQ(outcome.kind, AudioEncodeOutcome::Kind::success);
    EXPECT_TRUE(call.called);
    const auto& wav = outcome.result.sttData;
    EXPECT_EQ(wav, outcome.result.audioData);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    // The sample rate sits at byte 24 of the WAV header.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 16000u);
    // One second at 48 kHz becomes 16000 samples of two bytes behind the 44-byte header, 32044
    // bytes in all.
    EXPECT_EQ(wav.size(), 44 + 16000 * 2);
    EXPECT_TRUE(log.contains("Opus encoding failed, falling back to WAV", "AudioRecorder"));
    EXPECT_TRUE(log.contains(QStringLiteral("Audio encoded — %1 bytes (OGG/Opus)").arg(wav.size()), "AudioRecorder"));
}

TEST(EncodeRecording, NothingCapturedIsAFailure) {
    LogCapture log;
    const auto outcome = AudioRecorder::encodeRecording({}, AudioFormat{}, {});
    // An empty capture is reported as a failure and not as "no speech", although no probabilities
    // are given here either.
    EXPECT_EQ(outcome.kind, AudioEncodeOutcome::Kind::encodingFailed);
    EXPECT_TRUE(log.contains("Failed to produce audio data", "AudioRecorder"));
}

TEST(EncodeRecording, UnreadableBufferDoesNotShiftTheKeptAudio) {
    // 0.5 s loud | 0.5 s unreadable | 1 s quiet tone, speech detected in the tone only, Opus
    // failing: the WAV must hold 150 ms of the unreadable gap as silence and then the tone.
    const std::vector<PcmBuffer> buffers = {PcmBuffer::mono(std::vector<float>(24000, 0.8f)),
                                            PcmBuffer::withoutFloatData(AudioFormat{}, 24000),
                                            PcmBuffer::mono(sine(1000, 0.2, 48000))};
    std::vector<float> probabilities(200, 0.0f);
    // Entry 100 begins at sample 48000, where the tone starts.
    std::fill(probabilities.begin() + 100, probabilities.end(), 0.99f);
    OpusCall call;
    const auto outcome = AudioRecorder::encodeRecording(buffers, AudioFormat{}, probabilities, recordingEncoder(call, true));
    ASSERT_EQ(outcome.kind, AudioEncodeOutcome::Kind::success);
    EXPECT_EQ(call.start, 48000 - 7200);
    // The usual 200 ms after the speech would run past the end, so the range is clipped to the
    // capture's 96000 samples.
    EXPECT_EQ(call.end, 96000);
    const auto samples = wavSamples(outcome.result.sttData);
    // The kept 55200 samples shrink to a third, 18400, on the way from 48 to 16 kHz.
    ASSERT_EQ(samples.size(), (96000u - 40800u) / 3u);
    // The 150 ms lead is 7200 / 3 = 2400 samples. If the unreadable buffer had lost its place, the
    // loud first block would be heard here.
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 2400, [](qint16 s) { return s == 0; }));
    const auto loudest = *std::max_element(samples.begin() + 2400, samples.end());
    // The fallback has to scale by the kept audio's peak of 0.2, giving about 0.95 · 32767 =
    // 31100. A gain taken from the loud block, 0.95 / 0.8, would leave the tone near 7800.
    EXPECT_GT(loudest, 30000);  // the tone, normalised
}

TEST(NormalizeBuffers, ScalesToTheCapturePeakAndKeepsEveryBufferInPlace) {
    const std::vector<PcmBuffer> buffers = {PcmBuffer::mono({0.1f, -0.5f}), PcmBuffer::withoutFloatData(AudioFormat{}, 3),
                                            PcmBuffer::mono({0.25f})};
    // The peak is the largest absolute value, here from -0.5, so the gain is 0.95 / 0.5 = 1.9 for
    // all buffers alike.
    const auto out = AudioRecorder::normalizeBuffers(buffers);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0].channel(0)[0], 0.1f * 1.9f);
    EXPECT_FLOAT_EQ(out[0].channel(0)[1], -0.95f);
    EXPECT_FALSE(out[1].hasFloatData());
    // The unreadable buffer is passed on with its three frames, so sample positions after it stay
    // valid.
    EXPECT_EQ(out[1].frameLength(), 3);
    EXPECT_FLOAT_EQ(out[2].channel(0)[0], 0.25f * 1.9f);
    EXPECT_FLOAT_EQ(buffers[0].channel(0)[0], 0.1f);  // the capture itself is untouched

    const std::vector<PcmBuffer> quiet = {PcmBuffer::mono({0.001f, -0.0005f})};
    const auto same = AudioRecorder::normalizeBuffers(quiet);
    ASSERT_EQ(same.size(), 1u);
    // A peak of 0.001 is too low to scale, and equal data pointers show that the samples are
    // shared, not copied.
    EXPECT_EQ(same[0].channel(0).data(), quiet[0].channel(0).data());
}

}  // namespace
}  // namespace murvo
