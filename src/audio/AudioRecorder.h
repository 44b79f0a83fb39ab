#pragma once

#include "audio/AudioEncodeOutcome.h"
#include "audio/AudioFormat.h"
#include "audio/PcmBuffer.h"

#include <functional>
#include <optional>
#include <vector>

namespace murvo {

// Records dictations from the shared input stream. This part holds the encoding of a finished
// capture, which touches no recorder state and runs on a background thread.
class AudioRecorder final {
public:
    static constexpr float speechThreshold = 0.9f;
    static constexpr int vadFrameSamples = 480;
    static constexpr std::int32_t opusBitrate = 24000;
    static constexpr int fallbackSampleRate = 16000;

    // The Ogg/Opus encoder: buffers, start, end, bitrate, gain → bytes or nothing.
    using OpusEncodeFunction =
        std::function<std::optional<QByteArray>(const std::vector<PcmBuffer>&, qsizetype, qsizetype, std::int32_t, float)>;

    // Trims the capture to its speech (voice probabilities of 480-sample frames above 0.9),
    // measures the kept range, normalises the peak to 0.95 and encodes Ogg/Opus at 24 kbit/s,
    // falling back to a 16 kHz WAV. No probabilities: the whole capture is kept.
    static AudioEncodeOutcome encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                              const std::vector<float>& probabilities);
    // The same with another Opus encoder (tests use it to make Opus fail).
    static AudioEncodeOutcome encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                              const std::vector<float>& probabilities,
                                              const OpusEncodeFunction& opusEncode);

    // Copies scaled so the loudest sample of channel 0 is 0.95; unchanged when the peak is 0.001
    // or less. Every buffer keeps its place: one without float data stays as it is.
    static std::vector<PcmBuffer> normalizeBuffers(const std::vector<PcmBuffer>& buffers);
};

}  // namespace murvo
