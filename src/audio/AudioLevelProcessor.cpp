/*
 * Turns float samples into loudness figures: a 0 to 1 value for a live meter, and noise, voice,
 * peak and signal-to-noise levels for a finished capture. computeStats() cuts the requested range
 * into 20 ms frames that run across buffer borders, then hands their levels to
 * statsFromFrameLevels(), which sorts them and takes a median near each end. No state is kept
 * between calls.
 */
#include "audio/AudioLevelProcessor.h"

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {

// Median of sorted[from, to).
float median(const std::vector<float>& sorted, size_t from, size_t to) {
    const size_t n = to - from;
    if (n == 0) return -120.0f;
    const size_t mid = from + n / 2;
    if (n % 2 == 1) return sorted[mid];
    return (sorted[mid - 1] + sorted[mid]) / 2.0f;
}

// std::max keeps its first argument when the second is not a number, so such samples do not affect
// the peak.
float absolutePeak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace

float AudioLevelProcessor::meterLevel(const PcmBuffer& buffer) {
    const auto samples = buffer.channel(0);
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += double(s) * double(s);
    const double rms = std::sqrt(sum / double(samples.size()));
    // Catches silence, whose logarithm would be minus infinity, and a sum spoiled by a sample that
    // is not a number. An RMS of 0.1 is −20 dB and gives 45 / 60 = 0.75.
    if (!(rms > 0.0)) return 0.0f;
    const double level = (20.0 * std::log10(rms) + 65.0) / 60.0;
    return float(std::clamp(level, 0.0, 1.0));
}

AudioLevelProcessor::Measurement AudioLevelProcessor::computeStats(const std::vector<PcmBuffer>& buffers,
                                                                   qsizetype start, qsizetype end,
                                                                   double sampleRate) {
    const qsizetype frameSize = std::max<qsizetype>(1, qsizetype(sampleRate * 0.02));
    std::vector<float> levels;
    if (end > start) levels.reserve(size_t((end - start) / frameSize + 1));

    float peak = 0.0f;
    double frameSum = 0.0;
    qsizetype frameFill = 0;
    qsizetype offset = 0;
    for (const auto& buffer : buffers) {
        const qsizetype length = buffer.frameLength();
        const auto samples = buffer.channel(0);
        if (!samples.empty()) {
            peak = std::max(peak, absolutePeak(samples));
            const qsizetype from = std::max(start, offset);
            const qsizetype to = std::min(end, offset + length);
            for (qsizetype i = from; i < to; ++i) {
                const double s = samples[size_t(i - offset)];
                frameSum += s * s;
                if (++frameFill == frameSize) {
                    // The 1e-12 keeps a silent frame finite, at −120 dB. A last frame that does
                    // not fill up is dropped.
                    levels.push_back(float(10.0 * std::log10(frameSum / double(frameSize) + 1e-12)));
                    frameSum = 0.0;
                    frameFill = 0;
                }
            }
        }
        offset += length;
    }
    return Measurement{statsFromFrameLevels(levels, peak), peak};
}

std::optional<AudioLevelStats> AudioLevelProcessor::statsFromFrameLevels(std::span<const float> frameLevels, float peak) {
    if (frameLevels.size() < 10) return std::nullopt;
    std::vector<float> sorted(frameLevels.begin(), frameLevels.end());
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // With 25 frames k is 2: noise is the mean of the two quietest, and voice is sorted[18], the
    // middle of the 13 loudest.
    const size_t k = std::max<size_t>(1, n / 10);
    AudioLevelStats stats;
    stats.noiseDbfs = median(sorted, 0, k);
    stats.voiceDbfs = median(sorted, n / 2, n);
    stats.peakDbfs = float(20.0 * std::log10(std::max(double(peak), 1e-6)));
    stats.snrDb = stats.voiceDbfs - stats.noiseDbfs;
    return stats;
}

}  // namespace murvo
