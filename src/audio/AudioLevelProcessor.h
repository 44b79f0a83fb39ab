#pragma once

#include "audio/AudioLevelStats.h"
#include "audio/PcmBuffer.h"

#include <optional>
#include <span>
#include <vector>

namespace murvo {

// Loudness measurements on channel 0 of float buffers.
class AudioLevelProcessor {
public:
    AudioLevelProcessor() = delete;

    // A live meter value: RMS mapped linearly in dB from −65 dBFS (0) to −5 dBFS (1), clamped.
    static float meterLevel(const PcmBuffer& buffer);

    struct Measurement {
        std::optional<AudioLevelStats> stats;  // absent below 10 whole 20 ms frames of range
        float peak = 0.0f;                     // linear absolute peak of every buffer, not only the range
    };

    // Statistics of samples [start, end) of the concatenated buffers. Buffers without float data
    // keep their place (their frames count towards the offsets) but add nothing.
    static Measurement computeStats(const std::vector<PcmBuffer>& buffers, qsizetype start, qsizetype end,
                                    double sampleRate);

    // Frame energies in dBFS and the linear peak to statistics; nothing below 10 frames.
    static std::optional<AudioLevelStats> statsFromFrameLevels(std::span<const float> frameLevels, float peak);
};

}  // namespace murvo
