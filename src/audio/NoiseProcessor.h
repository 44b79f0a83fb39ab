#pragma once

#include "audio/AudioFormat.h"
#include "audio/PcmBuffer.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace murvo {

class RnnoiseInstance;

// RNNoise over channel 0 of a 48 kHz stream in frames of 480 samples: one voice probability per
// frame, and for every buffer a new one in which the denoised signal (70 %) is mixed with the dry
// one (30 %). Buffers must come in stream order. Every operation holds the processor's own lock,
// and each processor owns its own denoiser, so processors can run on several threads at once.
class NoiseProcessor final {
public:
    NoiseProcessor();
    ~NoiseProcessor();
    NoiseProcessor(const NoiseProcessor&) = delete;
    NoiseProcessor& operator=(const NoiseProcessor&) = delete;

    static constexpr float wetMix = 0.7f;

    // Forgets the held-back samples and the probabilities, and starts a fresh denoiser.
    void reset();

    // Runs every whole frame of (held-back samples + this buffer's channel 0) and returns the
    // mixed buffer: same format and length, lagging the input by the samples carried in, with
    // silence where samples are held back. Other channels get channel 0's mix. Without a
    // denoiser the input comes back unchanged. A buffer without float data is analysed as
    // silence of its length, so the probabilities stay aligned with the recording's samples,
    // and comes back unchanged.
    PcmBuffer process(const PcmBuffer& buffer);

    // Processes the held-back samples padded with zeros as one last frame; returns their mix
    // (only channel 0 written), or nothing when no samples were held back.
    std::optional<PcmBuffer> flush(const AudioFormat& format);

    // One probability (0…1) per processed frame, in stream order.
    std::vector<float> vadProbabilities() const;
    // The probabilities from frame `first` on.
    std::vector<float> vadProbabilitiesFrom(std::size_t first) const;

    int frameSize() const { return frameSize_; }
    // False when the denoiser could not be created (then nothing is analysed).
    bool isAvailable() const;

private:
    bool runFrame(const float* samples, float* denoised);  // under lock_

    mutable std::mutex lock_;
    std::unique_ptr<RnnoiseInstance> state_;
    int frameSize_ = 480;
    std::vector<float> remainder_;
    std::vector<float> vadProbabilities_;
};

}  // namespace murvo
