#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace murvo {

// A block of 32-bit float audio, channels interleaved. Buffers are shared read-only once
// made: the stream hands the same buffer to its ring and every subscriber.
struct PCMBuffer {
    double sampleRate = 48000;
    int channels = 1;
    std::vector<float> samples;

    std::size_t frameLength() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

using PCMBufferPtr = std::shared_ptr<const PCMBuffer>;

}  // namespace murvo
