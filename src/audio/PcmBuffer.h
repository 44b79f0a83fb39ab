#pragma once

#include "audio/AudioFormat.h"

#include <QtGlobal>

#include <memory>
#include <span>
#include <vector>

namespace murvo {

// One buffer of audio: a frame length, a format and (for float formats) one sample array per
// channel. Copies share the same immutable samples, so the pre-roll ring, the subscribers of the
// input stream and a capture can all hold the very buffer the stream delivered.
class PcmBuffer {
public:
    PcmBuffer() = default;  // no frames

    // A float buffer; every channel must hold the same number of samples.
    static PcmBuffer fromChannels(double sampleRate, std::vector<std::vector<float>> channels);
    static PcmBuffer mono(std::vector<float> samples, double sampleRate = 48000.0);
    // A buffer that counts frames but carries no float samples (a non-float format).
    static PcmBuffer withoutFloatData(const AudioFormat& format, qsizetype frameLength);

    const AudioFormat& format() const;
    qsizetype frameLength() const { return data_ ? data_->frameLength : 0; }
    int channelCount() const { return format().channelCount; }
    bool hasFloatData() const { return data_ && data_->hasFloat; }
    // Samples of one channel; empty without float data or for a channel that does not exist.
    std::span<const float> channel(int index) const;

private:
    struct Data {
        AudioFormat format;
        qsizetype frameLength = 0;
        bool hasFloat = false;
        std::vector<std::vector<float>> channels;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace murvo
