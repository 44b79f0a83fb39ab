/*
 * Checks the converter's three static functions: finding the speech range in per-frame
 * probabilities, writing a range of buffers as 16-bit WAV, and turning a float sample into an
 * integer. The WAV tests build small buffers, encode a range of sample positions and mostly read
 * the bytes back through parseWav, so that header and samples are checked as they would be stored.
 * Expected values are worked out by hand or with the same float arithmetic, because conversion
 * truncates.
 */
#include "audio/AudioConverter.h"
#include "platform/Log.h"
#include "support/AudioFixtures.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace murvo {
namespace {

using test::sine;
using test::toBuffers;

// Starts from 0.1 everywhere and raises the given runs. Both ends of a run are included, so {10,
// 14} is five frames, and the last index must stay below count.
std::vector<float> probabilities(qsizetype count, std::initializer_list<std::pair<qsizetype, qsizetype>> speechRuns,
                                 float speech = 0.95f) {
    std::vector<float> p(size_t(count), 0.1f);
    for (const auto& [first, last] : speechRuns)
        for (qsizetype f = first; f <= last; ++f) p[size_t(f)] = speech;
    return p;
}

TEST(TrimSilence, Cases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> probabilities;
        qsizetype total;
        SpeechTrim expected;
    };
    // Ranges are in samples, at 480 per frame. Speech needs five frames in a row above the
    // threshold; the range then starts 7200 samples before the first such run and ends 9600 after
    // the last. For frames 10 to 14 the start would be 4800 - 7200, clamped to 0, and the end is
    // 15 * 480 + 9600 = 16800. For 95 to 99 the start is 45600 - 7200 = 38400, and the end stops
    // at the total.
    const std::vector<Case> cases = {
        {"no probabilities, no samples", {}, 0, SpeechTrim::fullRange(0)},
        {"no probabilities", {}, 5000, SpeechTrim::fullRange(5000)},
        {"all silence", probabilities(100, {}), 48000, SpeechTrim::noSpeech()},
        {"exactly the threshold is not speech", probabilities(100, {{10, 30}}, 0.9f), 48000, SpeechTrim::noSpeech()},
        {"four frames are not sustained", probabilities(100, {{10, 13}}), 48000, SpeechTrim::noSpeech()},
        {"not a number breaks a run", {0.95f, 0.95f, 0.95f, nan, 0.95f, 0.95f, 0.95f, 0.95f}, 4000, SpeechTrim::noSpeech()},
        {"five frames are; the start padding clamps to 0", probabilities(100, {{10, 14}}), 48000, SpeechTrim::speech(0, 16800)},
        {"the end padding clamps to the total", probabilities(100, {{95, 99}}), 48000, SpeechTrim::speech(38400, 48000)},
        {"a longer run keeps all of it", probabilities(200, {{30, 40}}), 96000, SpeechTrim::speech(7200, 41 * 480 + 9600)},
        {"the pause between two runs is kept", probabilities(200, {{30, 34}, {90, 99}}), 96000, SpeechTrim::speech(7200, 57600)},
        {"short blips outside the runs are ignored", probabilities(200, {{5, 7}, {30, 34}, {90, 99}, {150, 153}}), 96000,
         SpeechTrim::speech(7200, 57600)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AudioConverter::trimSilence(c.probabilities, 480, c.total, 0.9f), c.expected) << c.name;
    }
}

TEST(TrimSilence, LogsWhenThereIsNoSustainedSpeech) {
    LogCapture capture;
    // All four frames are speech, but the run is one short of the five needed.
    AudioConverter::trimSilence(probabilities(4, {{0, 3}}), 480, 1920, 0.9f);
    EXPECT_TRUE(capture.contains(QStringLiteral("✂️ VAD Trim: no sustained speech in 4 frames"), QStringLiteral("AudioConverter")));
}

struct Wav {
    quint32 chunkSize, fmtSize, sampleRate, byteRate, dataSize;
    quint16 format, channels, blockAlign, bits;
    std::vector<qint16> samples;
};

// Reads the fixed 44-byte header layout and then the samples. The checks are EXPECT_ because
// gtest's ASSERT_ macros can only be used in functions returning void.
Wav parseWav(const QByteArray& bytes) {
    EXPECT_GE(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.mid(36, 4), "data");
    const auto* d = bytes.constData();
    // The values follow the member order of Wav, with the 32-bit fields first, and not their order
    // in the file, so the offsets jump back from 40 to 20.
    Wav w{qFromLittleEndian<quint32>(d + 4),  qFromLittleEndian<quint32>(d + 16), qFromLittleEndian<quint32>(d + 24),
          qFromLittleEndian<quint32>(d + 28), qFromLittleEndian<quint32>(d + 40), qFromLittleEndian<quint16>(d + 20),
          qFromLittleEndian<quint16>(d + 22), qFromLittleEndian<quint16>(d + 32), qFromLittleEndian<quint16>(d + 34),
          {}};
    for (qsizetype at = 44; at + 1 < bytes.size(); at += 2) w.samples.push_back(qFromLittleEndian<qint16>(d + at));
    return w;
}

// 48000 samples at a third of the rate give 16000, or 32000 bytes at two bytes each. The chunk
// size adds the 36 header bytes that follow its own field.
TEST(EncodeWav, DecimatesASecondTo16kHz) {
    const auto wav = AudioConverter::encodeWAV(toBuffers(sine(440, 0.5, 48000), 1000), AudioFormat{}, 0, 48000, 16000);
    ASSERT_TRUE(wav);
    const auto w = parseWav(*wav);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.fmtSize, 16u);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, 16000u);
    EXPECT_EQ(w.byteRate, 32000u);
    EXPECT_EQ(w.blockAlign, 2);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.dataSize, 32000u);
    EXPECT_EQ(w.chunkSize, 32036u);
    EXPECT_EQ(wav->size(), 44 + 32000);
    EXPECT_EQ(*std::max_element(w.samples.begin(), w.samples.end()), 32439);  // normalised to 0.99
}

TEST(EncodeWav, EachOutputSampleIsTheMeanOfThreeInputs) {
    // Quiet enough (peak ≤ 0.001) to be written unscaled.
    const std::vector<PcmBuffer> buffers = {PcmBuffer::mono({0.0003f, 0.0006f}), PcmBuffer::mono({0.0009f, 0.0f, 0.0f})};
    // The group of three spans both buffers: (0.0003 + 0.0006 + 0.0009) / 3 = 0.0006, which
    // becomes 19 after truncation. The range ends at 3, so the trailing zeros play no part.
    const auto wav = AudioConverter::encodeWAV(buffers, AudioFormat{}, 0, 3, 16000);
    ASSERT_TRUE(wav);
    EXPECT_EQ(parseWav(*wav).samples, std::vector<qint16>{qint16(0.0006f * 32767.0f)});
    EXPECT_FALSE(AudioConverter::encodeWAV(buffers, AudioFormat{}, 0, 2, 16000));  // rounds down to nothing
}

TEST(EncodeWav, NormalisesTheRangeToItsOwnPeak) {
    auto samples = sine(440, 0.5, 4800);
    samples[10] = 0.9f;  // outside the range: does not count
    const auto wav = AudioConverter::encodeWAV(toBuffers(samples), AudioFormat{}, 480, 4800, 48000);
    ASSERT_TRUE(wav);
    const auto w = parseWav(*wav);
    EXPECT_EQ(w.sampleRate, 48000u);  // target equal to the input: no decimation
    EXPECT_EQ(w.samples.size(), 4320u);
    // The gain comes from the 0.5 peak inside the range. Had the 0.9 counted, the gain would be
    // 1.1 and the highest sample only about 18000.
    EXPECT_NEAR(*std::max_element(w.samples.begin(), w.samples.end()), 32439, 1);
}

TEST(EncodeWav, ClampsTheRangeAndRefusesEmptyInput) {
    const auto buffers = toBuffers(sine(440, 0.5, 4800));
    EXPECT_FALSE(AudioConverter::encodeWAV({}, AudioFormat{}, 0, 100, 16000));
    EXPECT_FALSE(AudioConverter::encodeWAV({PcmBuffer::mono({})}, AudioFormat{}, 0, 100, 16000));
    // This range begins exactly at the end of the 4800 samples, so clamping leaves nothing; the
    // next one ends before it starts.
    EXPECT_FALSE(AudioConverter::encodeWAV(buffers, AudioFormat{}, 4800, 9600, 16000));
    EXPECT_FALSE(AudioConverter::encodeWAV(buffers, AudioFormat{}, 300, 200, 16000));
    // Clamped to 0..4800, which makes 1600 samples after decimation by three.
    const auto clamped = AudioConverter::encodeWAV(buffers, AudioFormat{}, -100, 100000, 16000);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(parseWav(*clamped).samples.size(), 1600u);
}

// Six frames become two, each with a left and a right sample. Both channels share one gain, 0.99 /
// 0.5, taken from the louder one, so the quiet channel stays at half the level, -16219 against
// 32439, instead of being raised to full scale.
TEST(EncodeWav, InterleavesChannels) {
    const auto buffer = PcmBuffer::fromChannels(48000, {std::vector<float>(6, 0.5f), std::vector<float>(6, -0.25f)});
    const auto wav = AudioConverter::encodeWAV({buffer}, AudioFormat::standard(48000, 2), 0, 6, 16000);
    ASSERT_TRUE(wav);
    const auto w = parseWav(*wav);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.blockAlign, 4);
    EXPECT_EQ(w.byteRate, 64000u);
    const qint16 loud = qint16(0.5f * (0.99f / 0.5f) * 32767.0f);
    const qint16 quiet = qint16(-0.25f * (0.99f / 0.5f) * 32767.0f);
    EXPECT_EQ(w.samples, (std::vector<qint16>{loud, quiet, loud, quiet}));
}

TEST(EncodeWav, UnreadableBufferKeepsTheRangeAligned) {
    // Loud | unreadable | quiet; the range is the last buffer only. Were the unreadable buffer
    // dropped, the range would land on the loud audio.
    const std::vector<PcmBuffer> buffers = {PcmBuffer::mono(std::vector<float>(300, 0.8f)),
                                            PcmBuffer::withoutFloatData(AudioFormat{}, 300),
                                            PcmBuffer::mono(std::vector<float>(300, 0.0005f))};
    const auto wav = AudioConverter::encodeWAV(buffers, AudioFormat{}, 600, 900, 48000);
    ASSERT_TRUE(wav);
    EXPECT_EQ(parseWav(*wav).samples, std::vector<qint16>(300, qint16(0.0005f * 32767.0f)));
    // The unreadable buffer still takes up its 300 frames and is written as silence, so the
    // encoding succeeds.
    const auto middle = AudioConverter::encodeWAV(buffers, AudioFormat{}, 300, 600, 48000);
    ASSERT_TRUE(middle);
    EXPECT_EQ(parseWav(*middle).samples, std::vector<qint16>(300, 0));
}

// Scaling by 32767 in both directions means that -1.0 gives -32767, and values beyond full scale
// stop there instead of wrapping. Fractions are cut toward zero: 0.5 is 16383.5 and becomes 16383,
// and -0.5 becomes -16383.
TEST(AudioConverter, SampleConversionSaturatesSymmetrically) {
    struct Case {
        float in;
        qint16 out;
    };
    for (const Case c : {Case{1.0f, 32767}, Case{1.5f, 32767}, Case{-1.0f, -32767}, Case{-3.0f, -32767}, Case{0.5f, 16383},
                         Case{-0.5f, -16383}, Case{0.0f, 0}, Case{0.99f, 32439}}) {
        EXPECT_EQ(AudioConverter::toInt16(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace murvo
