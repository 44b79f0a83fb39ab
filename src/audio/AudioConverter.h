#pragma once

#include "audio/AudioFormat.h"
#include "audio/PcmBuffer.h"
#include "audio/SpeechTrim.h"

#include <QByteArray>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace murvo {

// Conversions of a finished capture.
class AudioConverter {
public:
    AudioConverter() = delete;

    static constexpr int speechRunFrames = 5;
    static constexpr qsizetype paddingBeforeSamples = 7200;  // 150 ms at 48 kHz
    static constexpr qsizetype paddingAfterSamples = 9600;   // 200 ms at 48 kHz

    // From a little before the first run of 5 frames above `threshold` to a little after the
    // last such run. A probability equal to the threshold, or not a number, breaks a run.
    static SpeechTrim trimSilence(std::span<const float> probabilities, int samplesPerFrame, qsizetype totalSamples,
                                  float threshold);

    // 16-bit PCM WAV of frames [start, end) of the concatenated buffers, decimated by an integer
    // factor (a 3-tap mean) when `targetSampleRate` is below the input rate, peak-normalised to
    // 0.99. Buffers without float data count as silence of their length. Nothing for an empty
    // input or range.
    static std::optional<QByteArray> encodeWAV(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                               qsizetype start, qsizetype end, int targetSampleRate);

    // Float sample to signed 16 bits: ≥ 1 → 32767, else max(v, −1) × 32767 truncated. Inline:
    // it runs once per sample.
    static qint16 toInt16(float value) {
        if (value >= 1.0f) return 32767;
        if (!(value == value)) return 0;
        return qint16(std::max(value, -1.0f) * 32767.0f);
    }

    // The 44-byte header of a 16-bit PCM WAV.
    static QByteArray wavHeader(int channels, int sampleRate, quint32 dataBytes);
};

}  // namespace murvo
