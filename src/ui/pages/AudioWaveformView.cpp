/*
 * Reduces a recording to bar values and a length, and does the arithmetic for drawing and seeking.
 * The constructor takes the length from the container's own fields, without decoding.
 * loadAmplitudes() then passes the bytes to a worker, where computeAmplitudes() picks Opus or WAV
 * by the first four bytes and feeds either through bars(). The result returns to the waiting
 * coroutine, which stores it and signals. The setters signal only real changes.
 */
#include "ui/pages/AudioWaveformView.h"

#include "audio/OGGOpusDecoder.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {

constexpr float unreadableBar = 0.3f;
constexpr float silentBar = 0.1f;
// Header fields are read at fixed offsets inside these 44 bytes, and everything after them counts
// as sample data.
constexpr qsizetype wavHeaderBytes = 44;

QList<float> flat(int count, float value) { return QList<float>(count, value); }

// Mean of `sample(j)` over equal runs of the first count × (samples ÷ count) samples (one
// sample per bar when there are fewer samples than bars), scaled so the loudest bar is 1.
template <typename Sample>
QList<float> bars(qsizetype samples, int count, Sample sample) {
    // count must be above 0, which computeAmplitudes() ensures before calling. With 1000 samples
    // and 30 bars, each run is 33 long and the last 10 samples are unused.
    const qsizetype perBar = std::max<qsizetype>(samples / count, 1);
    QList<float> result(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        const qsizetype start = qsizetype(i) * perBar;
        const qsizetype end = std::min(start + perBar, samples);
        // With 5 samples and 30 bars, bars 5 to 29 have no samples. They stay 0, and the mean
        // below never divides by 0.
        if (start >= end) continue;
        double sum = 0;
        for (qsizetype j = start; j < end; ++j) sum += sample(j);
        result[i] = float(sum / double(end - start));
    }
    const float peak = *std::max_element(result.begin(), result.end());
    // The negated test also catches a NaN peak, and it keeps 0 out of the division below.
    // Otherwise means of 0.1, 0.2 and 0.4 become 0.25, 0.5 and 1.
    if (!(peak > 0)) return flat(count, silentBar);
    for (float& bar : result) bar = std::min(bar / peak, 1.0f);
    return result;
}

}  // namespace

// duration_ is computed from the member audioData_, as the parameter has been moved from by then.
// This relies on audioData_ being declared before duration_ in the class.
AudioWaveformView::AudioWaveformView(QByteArray audioData, int barCount, std::optional<QList<float>> precomputed,
                                     QObject* parent)
    : QObject(parent),
      audioData_(std::move(audioData)),
      barCount_(std::max(barCount, 0)),
      precomputed_(std::move(precomputed)),
      duration_(audioDuration(audioData_)) {}

// A coroutine still waiting for its worker shares this flag and learns from it that the object is
// gone.
AudioWaveformView::~AudioWaveformView() { *alive_ = false; }

QCoro::Task<void> AudioWaveformView::loadAmplitudes() {
    if (loadStarted_) co_return;
    // Set before the first suspension, so a second call made while the worker runs returns at
    // once.
    loadStarted_ = true;
    if (precomputed_) {
        amplitudes_ = *precomputed_;
        emit amplitudesChanged();
        co_return;
    }
    // The whole recording is decoded and reduced off the main thread.
    std::shared_ptr<bool> alive = alive_;
    // The worker gets its own copies of the arguments and runs a static function, so it does not
    // depend on this object staying alive.
    QFuture<QList<float>> work = QtConcurrent::run(&AudioWaveformView::computeAmplitudes, audioData_, barCount_);
    QList<float> computed = co_await work;
    // The object may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!*alive) co_return;
    amplitudes_ = std::move(computed);
    emit amplitudesChanged();
}

void AudioWaveformView::setProgress(double value) {
    if (progress_ == value) return;
    progress_ = value;
    emit progressChanged();
}

void AudioWaveformView::setCurrentTime(double value) {
    if (currentTime_ == value) return;
    currentTime_ = value;
    emit currentTimeChanged();
    emit timeLabelChanged();
}

void AudioWaveformView::setIsPlaying(bool value) {
    if (isPlaying_ == value) return;
    isPlaying_ = value;
    emit isPlayingChanged();
    // The label can change with the flag alone: at position 0, a 5.2 second recording shows 5.2s
    // when stopped and 0.0s when playing.
    emit timeLabelChanged();
}

QString AudioWaveformView::timeLabel() const {
    const double seconds = isPlaying_ || currentTime_ > 0 ? currentTime_ : duration_;
    return QString::asprintf("%.1fs", seconds);
}

bool AudioWaveformView::isBarPlayed(int index) const {
    const auto n = amplitudes_.size();
    // Five bars have thresholds 0, 0.25, 0.5, 0.75 and 1, so the first counts as played even at
    // progress 0. The lower limit of 1 avoids dividing by 0 for a single bar.
    return progress_ >= double(index) / double(std::max<qsizetype>(n - 1, 1));
}

double AudioWaveformView::barWidth(double areaWidth) const {
    const auto n = amplitudes_.size();
    // The gaps are taken off first: 30 bars in a width of 149 leave 120, so each is 4 wide.
    return std::max((areaWidth - double(n - 1) * barSpacing) / double(std::max<qsizetype>(n, 1)), 1.0);
}

double AudioWaveformView::barHeight(double amplitude) { return amplitude * (barAreaHeight - 2) + 2; }

double AudioWaveformView::seekFraction(double x, double areaWidth) {
    if (!(areaWidth > 0)) return 0;
    return std::clamp(x / areaWidth, 0.0, 1.0);
}

QList<float> AudioWaveformView::computeAmplitudes(const QByteArray& data, int barCount) {
    if (barCount <= 0) return {};
    if (data.startsWith("OggS")) {
        const auto samples = OGGOpusDecoder::decode(data);
        if (!samples || samples->empty()) return flat(barCount, unreadableBar);
        const auto& s = *samples;
        return bars(qsizetype(s.size()), barCount, [&](qsizetype j) { return std::fabs(double(s[std::size_t(j)])); });
    }
    if (data.size() <= wavHeaderBytes) return flat(barCount, unreadableBar);
    const int bits = qFromLittleEndian<quint16>(data.constData() + 34);
    if (bits < 8) return flat(barCount, unreadableBar);
    const qsizetype width = bits / 8;
    const char* bytes = data.constData() + wavHeaderBytes;
    const qsizetype sampleBytes = data.size() - wavHeaderBytes;
    if (sampleBytes < width) return flat(barCount, unreadableBar);
    // A trailing partial sample is dropped: 101 bytes of 16-bit audio make 50 samples.
    const qsizetype count = sampleBytes / width;
    if (width == 2) {
        return bars(count, barCount, [&](qsizetype j) {
            return std::fabs(double(qFromLittleEndian<qint16>(bytes + j * 2))) / 32767.0;
        });
    }
    // 8-bit audio is unsigned around 128; wider samples are read by their first byte only.
    return bars(count, barCount, [&](qsizetype j) {
        return std::fabs(double(quint8(bytes[j * width])) - 128.0) / 128.0;
    });
}

double AudioWaveformView::audioDuration(const QByteArray& data) {
    if (data.startsWith("OggS")) {
        // The granule position fills bytes 6 to 13 of a page header, so a match needs 14 bytes
        // from its start. Shorter data skips the loop. Searching backwards finds the last page
        // first.
        for (qsizetype at = data.size() - 14; at >= 0; --at) {
            if (data[at] != 'O' || QByteArrayView(data).sliced(at, 4) != "OggS") continue;
            const qint64 granule = qFromLittleEndian<qint64>(data.constData() + at + 6);
            // Opus granule positions count samples at 48 kHz, whatever the input rate was: 144000
            // is 3 seconds.
            return granule > 0 ? double(granule) / 48000.0 : 0;
        }
        return 0;
    }
    if (data.size() <= wavHeaderBytes) return 0;
    const quint32 byteRate = qFromLittleEndian<quint32>(data.constData() + 28);
    if (byteRate == 0) return 0;
    // With a byte rate of 32000, a file of 96044 bytes lasts 3 seconds.
    return double(data.size() - wavHeaderBytes) / byteRate;
}

}  // namespace murvo
