/*
 * Pins down the arithmetic of the level meter and the capture statistics with signals whose levels
 * can be worked out by hand. Statistics come from 20 ms frames cut from a sample range that may
 * span many buffers: a low slice of the frame levels gives the noise, the median of the upper half
 * gives the voice, and their difference is the signal-to-noise ratio. The peak is taken over the
 * whole capture instead. Fewer than ten whole frames give no statistics, but silence does, at a
 * floor of -120 dBFS.
 */
#include "audio/AudioLevelProcessor.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace murvo {
namespace {

using test::sine;
using test::toBuffers;
using test::whiteNoise;

// For amplitudes. Mean squares are already powers and take 10·log10 in the tests below.
double dbfs(double linear) { return 20.0 * std::log10(linear); }

// The scale is (dBFS + 65) / 60, clamped to 0…1: -20 gives 45/60 = 0.75 and -35 gives 30/60 = 0.5.
// At -66 the result would be negative and at -4.4 just above 1, so these two cases check the
// clamps.
TEST(AudioLevelProcessor, MeterLevelMapsRmsFromMinus65ToMinus5Dbfs) {
    struct Case {
        const char* name;
        PcmBuffer buffer;
        float expected;
    };
    const std::vector<Case> cases = {
        {"constant 0.1 (-20 dBFS)", PcmBuffer::mono(std::vector<float>(480, 0.1f)), 0.75f},
        {"constant 0.0005 (-66 dBFS)", PcmBuffer::mono(std::vector<float>(480, 0.0005f)), 0.0f},
        {"constant 0.6 (-4.4 dBFS)", PcmBuffer::mono(std::vector<float>(480, 0.6f)), 1.0f},
        {"-35 dBFS", PcmBuffer::mono(std::vector<float>(480, float(std::pow(10.0, -35.0 / 20.0)))), 0.5f},
        {"zeros", PcmBuffer::mono(std::vector<float>(480, 0.0f)), 0.0f},
        {"empty", PcmBuffer::mono({}), 0.0f},
        {"no float data", PcmBuffer::withoutFloatData(AudioFormat{}, 480), 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(AudioLevelProcessor::meterLevel(c.buffer), c.expected, 1e-4) << c.name;
}

TEST(AudioLevelProcessor, ToneGivesItsEnergyAndPeak) {
    const auto tone = sine(1000, 0.5, 48000);  // 20 whole periods per 20 ms frame
    const auto m = AudioLevelProcessor::computeStats(toBuffers(tone, 1024), 0, 48000, 48000);
    ASSERT_TRUE(m.stats);
    // The mean square of a sine is half its squared amplitude, here 0.125.
    const double energy = 10.0 * std::log10(0.5 * 0.5 / 2.0);  // -9.03 dBFS
    EXPECT_NEAR(m.stats->voiceDbfs, energy, 0.01);
    EXPECT_NEAR(m.stats->noiseDbfs, energy, 0.01);
    // All frames are equally loud, so the quiet slice and the upper half agree.
    EXPECT_NEAR(m.stats->snrDb, 0.0, 0.01);
    EXPECT_NEAR(m.peak, 0.5, 1e-3);
    EXPECT_NEAR(m.stats->peakDbfs, dbfs(0.5), 0.02);
}

TEST(AudioLevelProcessor, DigitalSilenceReadsMinus120) {
    const auto m = AudioLevelProcessor::computeStats(toBuffers(std::vector<float>(48000, 0.0f)), 0, 48000, 48000);
    ASSERT_TRUE(m.stats);
    // The logarithm of zero is minus infinity, so a floor keeps the values finite and their
    // difference at 0.
    EXPECT_FLOAT_EQ(m.stats->voiceDbfs, -120.0f);
    EXPECT_FLOAT_EQ(m.stats->noiseDbfs, -120.0f);
    EXPECT_FLOAT_EQ(m.stats->peakDbfs, -120.0f);
    EXPECT_FLOAT_EQ(m.stats->snrDb, 0.0f);
    EXPECT_EQ(m.peak, 0.0f);
}

TEST(AudioLevelProcessor, ToneInNoiseSeparatesVoiceFromBackground) {
    // One second of noise at -40 dBFS, then one second of a -9 dBFS tone over the same noise.
    auto samples = whiteNoise(0.01, 96000);
    const auto tone = sine(1000, 0.5, 48000);
    for (size_t i = 0; i < tone.size(); ++i) samples[48000 + i] += tone[i];
    // Buffers of 100 samples: frames run across buffer boundaries.
    const auto m = AudioLevelProcessor::computeStats(toBuffers(samples, 100), 0, 96000, 48000);
    ASSERT_TRUE(m.stats);
    // Powers of independent signals add: 0.125 for the tone and 0.01² = 0.0001 for the noise.
    const double voice = 10.0 * std::log10(0.125 + 0.0001);
    EXPECT_NEAR(m.stats->voiceDbfs, voice, 0.1);
    // Looser than the voice check, because the level of random noise varies from frame to frame
    // and the quietest frames are the ones used.
    EXPECT_NEAR(m.stats->noiseDbfs, -40.0, 0.5);
    EXPECT_NEAR(m.stats->snrDb, voice + 40.0, 0.5);
    EXPECT_GT(m.peak, 0.49f);
    // Uniform noise with an RMS of 0.01 reaches at most 0.01·√3, about 0.017, on top of the tone's
    // 0.5.
    EXPECT_LE(m.peak, 0.5f + 0.01f * std::sqrt(3.0f));
}

TEST(AudioLevelProcessor, PeakCoversTheWholeCaptureButLevelsOnlyTheRange) {
    auto samples = sine(1000, 0.1, 96000);
    samples[100] = 0.9f;  // a click in audio the trim cut away
    const auto m = AudioLevelProcessor::computeStats(toBuffers(samples, 480), 48000, 96000, 48000);
    ASSERT_TRUE(m.stats);
    EXPECT_FLOAT_EQ(m.peak, 0.9f);
    EXPECT_NEAR(m.stats->peakDbfs, dbfs(0.9), 0.01);
    // The tone's mean square is 0.1² / 2 = 0.005, about -23 dBFS; the click lies before the range
    // and must not raise it.
    EXPECT_NEAR(m.stats->voiceDbfs, 10.0 * std::log10(0.01 / 2.0), 0.01);
}

// A frame is 960 samples at 48 kHz, so ten need 9600. A range of 9599 holds only nine whole ones,
// and 100 to 9700 is enough because frames are counted from the start of the range.
TEST(AudioLevelProcessor, NeedsTenWholeFramesOfRange) {
    const auto buffers = toBuffers(sine(1000, 0.1, 48000));
    EXPECT_FALSE(AudioLevelProcessor::computeStats(buffers, 0, 9120, 48000).stats);   // 190 ms
    EXPECT_FALSE(AudioLevelProcessor::computeStats(buffers, 0, 9599, 48000).stats);   // partial 10th frame dropped
    EXPECT_TRUE(AudioLevelProcessor::computeStats(buffers, 0, 9600, 48000).stats);    // 200 ms
    EXPECT_TRUE(AudioLevelProcessor::computeStats(buffers, 100, 9700, 48000).stats);
    EXPECT_FALSE(AudioLevelProcessor::computeStats({}, 0, 0, 48000).stats);
}

TEST(AudioLevelProcessor, BufferWithoutFloatDataKeepsItsPlace) {
    // 0.5 s tone, 0.5 s unreadable, 0.5 s tone; range = the last half second.
    std::vector<PcmBuffer> buffers = {PcmBuffer::mono(sine(1000, 0.1, 24000)),
                                      PcmBuffer::withoutFloatData(AudioFormat{}, 24000),
                                      PcmBuffer::mono(std::vector<float>(24000, 0.0f))};
    // Skipping the unreadable buffer's 24000 frames would end the readable audio at sample 48000,
    // and this range would find nothing.
    const auto m = AudioLevelProcessor::computeStats(buffers, 48000, 72000, 48000);
    ASSERT_TRUE(m.stats);
    EXPECT_FLOAT_EQ(m.stats->voiceDbfs, -120.0f);  // the silent buffer, not the tone
}

// Expected values are in the order peak, voice, noise, ratio. For "ten quiet, ten loud" the lowest
// tenth is two frames at -70 and the upper half is ten at -25, which gives a ratio of 45.
TEST(AudioLevelProcessor, StatsFromFrameLevels) {
    struct Case {
        const char* name;
        std::vector<float> levels;
        float peak;
        std::optional<AudioLevelStats> expected;
    };
    std::vector<float> twenty(10, -70.0f);
    twenty.insert(twenty.end(), 10, -25.0f);
    std::vector<float> ten(9, -60.0f);
    // Placed in the middle so the levels arrive unsorted. The upper half is then four times -60
    // and once -30, whose median stays at -60: a single loud frame is not voice.
    ten.insert(ten.begin() + 4, -30.0f);
    const std::vector<Case> cases = {
        {"nine frames", std::vector<float>(9, -20.0f), 1.0f, std::nullopt},
        {"one loud of ten", ten, 0.5f, AudioLevelStats{float(dbfs(0.5)), -60.0f, -60.0f, 0.0f}},
        {"ten quiet, ten loud", twenty, 1.0f, AudioLevelStats{0.0f, -25.0f, -70.0f, 45.0f}},
        {"even slices average their middles", {-10, -20, -30, -40, -50, -60, -70, -80, -90, -100, -11, -12}, 0.0f,
         // sorted: -100 -90 -80 -70 -60 -50 -40 -30 -20 -12 -11 -10; k = 1; upper half -40…-10
         AudioLevelStats{-120.0f, (-20.0f + -12.0f) / 2.0f, -100.0f, (-20.0f + -12.0f) / 2.0f + 100.0f}},
    };
    for (const auto& c : cases) {
        const auto stats = AudioLevelProcessor::statsFromFrameLevels(c.levels, c.peak);
        // Stops on a mismatch, since the lines below dereference both optionals.
        ASSERT_EQ(stats.has_value(), c.expected.has_value()) << c.name;
        if (!stats) continue;
        EXPECT_NEAR(stats->peakDbfs, c.expected->peakDbfs, 1e-4) << c.name;
        EXPECT_FLOAT_EQ(stats->voiceDbfs, c.expected->voiceDbfs) << c.name;
        EXPECT_FLOAT_EQ(stats->noiseDbfs, c.expected->noiseDbfs) << c.name;
        EXPECT_FLOAT_EQ(stats->snrDb, c.expected->snrDb) << c.name;
    }
}

TEST(AudioLevelStats, MetadataIsRoundedToOneDecimalHalvesAwayFromZero) {
    // The old snrDb must be overwritten and the unrelated key kept, which makes four values plus
    // one in the end.
    QVariantMap metadata{{"snrDb", 99.0}, {"other", 1}};
    AudioLevelStats{-3.25f, -20.04f, -0.05f, 12.345f}.addToMetadata(metadata);
    EXPECT_DOUBLE_EQ(metadata.value("inputPeakDbfs").toDouble(), -3.3);
    EXPECT_DOUBLE_EQ(metadata.value("voiceDbfs").toDouble(), -20.0);
    EXPECT_DOUBLE_EQ(metadata.value("noiseDbfs").toDouble(), -0.1);
    EXPECT_DOUBLE_EQ(metadata.value("snrDb").toDouble(), 12.3);
    EXPECT_EQ(metadata.value("other").toInt(), 1);
    EXPECT_EQ(metadata.size(), 5);
}

}  // namespace
}  // namespace murvo
