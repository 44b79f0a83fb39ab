/*
 * Checks how a stored recording becomes the bars, duration and time label of the waveform view.
 * Small WAV and Ogg byte strings are built by hand, so each expected bar or duration can be worked
 * out from its input, and one real Opus encoding covers the decoding path. The static calculations
 * are tested first, then a view's own state: its label, its loading and which bars count as
 * played. A view has no bars until loadAmplitudes() has been awaited, so the tests of the bars do
 * that first.
 */
#include "ui/pages/AudioWaveformView.h"

#include "audio/AudioConverter.h"
#include "audio/OGGOpusEncoder.h"
#include "audio/PcmBuffer.h"

#include "TestSupport.h"

#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace murvo::test {
namespace {

// A WAV of `bits`-wide samples given as raw little-endian integers.
QByteArray wav(int bits, const std::vector<int>& samples) {
    // One channel at 48000 Hz. The size is in bytes, so 300 samples of 16 bits give 600.
    QByteArray data = AudioConverter::wavHeader(1, 48000, quint32(samples.size() * std::size_t(bits / 8)));
    // In a WAV header the bits per sample stand at offset 34. Only this field is changed; the byte
    // rate stays as wavHeader() wrote it.
    qToLittleEndian<quint16>(quint16(bits), data.data() + 34);
    for (int s : samples) {
        if (bits == 8) {
            data.append(char(quint8(s)));
        } else {
            const qint16 v = qint16(s);
            data.append(reinterpret_cast<const char*>(&v), 2);
        }
    }
    return data;
}

// An Ogg stream: one page, capture pattern and granule position only as far as the duration reads.
QByteArray oggPage(qint64 granule) {
    QByteArray page("OggS");
    page.append(char(0));
    page.append(char(4));
    QByteArray g(8, '\0');
    qToLittleEndian(granule, g.data());
    // After the four-byte pattern and two single bytes, the granule position starts at offset 6,
    // where an Ogg page has it, in little-endian order.
    page.append(g);
    page.append(QByteArray(20, '\0'));
    return page;
}

QList<float> repeat(int n, float v) { return QList<float>(n, v); }

TEST(AudioWaveformViewTest, BarsOfStoredAudio) {
    struct Case {
        const char* name;
        QByteArray data;
        int count;
        QList<float> bars;
    };
    // Audio that cannot be read gives bars of 0.3 and silence gives 0.1, so the two look
    // different. In the 16-bit runs the means are 1000, 2000 and 4000, divided by 4000. In the
    // 8-bit case the distances from 128 are 0, 64, 64 and 128, so the means are 32 and 96 and the
    // first bar is one third. For the remainder, five samples over two bars make runs of two, and
    // the loud fifth is left out.
    const Case cases[] = {
        {"silent 16-bit WAV", wav(16, std::vector<int>(300, 0)), 150, repeat(150, 0.1f)},
        {"40 bytes", QByteArray(40, 'x'), 150, repeat(150, 0.3f)},
        {"under 4 bytes", QByteArray("Og"), 3, repeat(3, 0.3f)},
        {"header only", wav(16, {}), 3, repeat(3, 0.3f)},
        {"sample width under 8 bits", wav(8, {0, 0, 0}).replace(34, 1, "\x04"), 3, repeat(3, 0.3f)},
        {"Ogg that does not decode", QByteArray("OggS") + QByteArray(40, '\0'), 4, repeat(4, 0.3f)},
        {"no bars", wav(16, {1, 2, 3}), 0, {}},
        // 16-bit: means of |v| per run of two, loudest scaled to 1.
        {"16-bit runs", wav(16, {1000, -1000, 2000, -2000, -4000, 4000}), 3, {0.25f, 0.5f, 1.0f}},
        // 8-bit is unsigned around 128.
        {"8-bit", wav(8, {128, 192, 64, 0}), 2, {1.0f / 3.0f, 1.0f}},
        // Fewer samples than bars: one sample each, the rest 0.
        {"fewer samples than bars", wav(16, {100, -200}), 4, {0.5f, 1.0f, 0.0f, 0.0f}},
        // Samples after count × (samples ÷ count) are ignored.
        {"remainder ignored", wav(16, {100, 100, 100, 100, 32767}), 2, {1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        const auto bars = AudioWaveformView::computeAmplitudes(c.data, c.count);
        // An ASSERT, because the loop below indexes both lists by the same number.
        ASSERT_EQ(bars.size(), c.bars.size()) << c.name;
        for (qsizetype i = 0; i < bars.size(); ++i) EXPECT_NEAR(bars[i], c.bars[i], 1e-5) << c.name << " bar " << i;
    }
}

TEST(AudioWaveformViewTest, BarsOfAnOggRecordingFollowItsLoudness) {
    // Quiet first half, loud second half.
    std::vector<float> samples(48000);
    // One second at 48000 Hz, with the first half at a twenty-fifth of the second half's
    // amplitude.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i < 24000 ? 0.02f : 0.5f) * std::sin(float(i) * 0.06f);
    }
    const auto ogg = OGGOpusEncoder::encode({PcmBuffer::mono(samples)}, 0, qsizetype(samples.size()), 24000, 1.0f);
    ASSERT_TRUE(ogg);
    const auto bars = AudioWaveformView::computeAmplitudes(*ogg, 10);
    ASSERT_EQ(bars.size(), 10);
    EXPECT_FLOAT_EQ(*std::max_element(bars.begin(), bars.end()), 1.0f);
    // Each of the ten bars covers a tenth of a second. Bars 2 and 8 lie well inside their halves,
    // away from the change at bar 5, where the lossy codec could blur the level.
    EXPECT_LT(bars[2], 0.2f);
    EXPECT_GT(bars[8], 0.8f);
    EXPECT_NEAR(AudioWaveformView::audioDuration(*ogg), 1.0, 0.05);
}

TEST(AudioWaveformViewTest, Durations) {
    struct Case {
        const char* name;
        QByteArray data;
        double seconds;
    };
    // An Ogg duration is the last granule position over 48000, so 72000 gives 1.5 s. The WAV has
    // 48000 bytes at 96000 bytes per second, which is 0.5 s. A byte rate of 0 must give 0 instead
    // of a division by zero.
    const Case cases[] = {
        {"Ogg granule 96000", oggPage(96000), 2.0},
        {"last Ogg page counts", oggPage(48000) + oggPage(72000), 1.5},
        {"Ogg granule 0", oggPage(0), 0.0},
        {"Ogg granule negative", oggPage(-5), 0.0},
        {"WAV", wav(16, std::vector<int>(24000, 0)), 0.5},
        {"WAV byte rate 0", wav(16, {1, 2}).replace(28, 4, QByteArray(4, '\0')), 0.0},
        {"under 4 bytes", QByteArray("Og"), 0.0},
        {"44 bytes", QByteArray(44, 'x'), 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(AudioWaveformView::audioDuration(c.data), c.seconds) << c.name;
}

TEST(AudioWaveformViewTest, TimeLabelShowsThePositionOnceThereIsOne) {
    AudioWaveformView view(oggPage(96000), 150);
    EXPECT_EQ(view.timeLabel(), QStringLiteral("2.0s"));
    // Playing switches the label from the duration to the position, even at 0. Stopped, it keeps
    // the position while that is above 0 and shows the duration again at 0.
    view.setIsPlaying(true);
    EXPECT_EQ(view.timeLabel(), QStringLiteral("0.0s"));
    view.setCurrentTime(1.5);
    view.setIsPlaying(false);
    EXPECT_EQ(view.timeLabel(), QStringLiteral("1.5s"));
    view.setCurrentTime(0);
    EXPECT_EQ(view.timeLabel(), QStringLiteral("2.0s"));
}

TEST(AudioWaveformViewTest, BarsLoadOnceOffTheMainThread) {
    const QByteArray data = wav(16, {1000, -1000, 2000, -2000});
    AudioWaveformView view(data, 2);
    QSignalSpy loaded(&view, &AudioWaveformView::amplitudesChanged);
    EXPECT_TRUE(view.amplitudes().isEmpty());
    await(view.loadAmplitudes());
    EXPECT_EQ(view.amplitudes(), (QList<float>{0.5f, 1.0f}));
    // A second load must neither compute nor signal again, so the count below stays at 1.
    await(view.loadAmplitudes());
    EXPECT_EQ(loaded.count(), 1);

    // Given bars are drawn as they are, without reading the audio.
    AudioWaveformView given(QByteArray("not audio"), 150, QList<float>{0.7f, 0.2f});
    await(given.loadAmplitudes());
    EXPECT_EQ(given.amplitudes(), (QList<float>{0.7f, 0.2f}));
}

TEST(AudioWaveformViewTest, PlayedBarsSizesAndSeeking) {
    AudioWaveformView view(QByteArray(), 0, repeat(150, 0.5f));
    await(view.loadAmplitudes());
    EXPECT_TRUE(view.isBarPlayed(0));  // already at progress 0
    EXPECT_FALSE(view.isBarPlayed(1));
    view.setProgress(1);
    EXPECT_TRUE(view.isBarPlayed(149));
    // Bar i of n counts as played once progress reaches i / (n - 1). With 150 bars, 75/149 is
    // exactly the threshold of bar 75.
    view.setProgress(75.0 / 149.0);
    EXPECT_TRUE(view.isBarPlayed(75));
    EXPECT_FALSE(view.isBarPlayed(76));
    // The 149 gaps take one unit each and the bars share the rest. At a width of 200 that would be
    // 51/150, so the minimum of 1 applies.
    EXPECT_DOUBLE_EQ(view.barWidth(300), (300.0 - 149.0) / 150.0);
    EXPECT_DOUBLE_EQ(view.barWidth(200), 1.0);

    AudioWaveformView single(QByteArray(), 0, QList<float>{1.0f});
    await(single.loadAmplitudes());
    // With one bar, n - 1 is 0, so the threshold needs a case of its own.
    EXPECT_TRUE(single.isBarPlayed(0));

    EXPECT_DOUBLE_EQ(AudioWaveformView::barHeight(0), 2.0);
    EXPECT_DOUBLE_EQ(AudioWaveformView::barHeight(1), 24.0);
    // Positions outside the width are held to the range 0 to 1: -30 gives 0 and 500 gives 1.
    const std::pair<double, double> seeks[] = {{0, 0}, {-30, 0}, {150, 0.5}, {300, 1}, {500, 1}};
    for (auto [x, fraction] : seeks) EXPECT_DOUBLE_EQ(AudioWaveformView::seekFraction(x, 300), fraction) << x;
}

}  // namespace
}  // namespace murvo::test
