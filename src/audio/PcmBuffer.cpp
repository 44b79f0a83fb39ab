/*
 * Builds audio buffers whose samples no longer change: each factory fills a fresh Data and then
 * stores it behind a pointer to const, which copies share. The accessors answer empty values for a
 * default-constructed buffer, which has no Data.
 */
#include "audio/PcmBuffer.h"

#include <QtDebug>

namespace murvo {

PcmBuffer PcmBuffer::fromChannels(double sampleRate, std::vector<std::vector<float>> channels) {
    auto data = std::make_shared<Data>();
    const qsizetype frames = channels.empty() ? 0 : qsizetype(channels.front().size());
    for (const auto& channel : channels) {
        // The first channel sets the frame length for all, so a mismatch ends the program instead
        // of letting readers run past a shorter channel.
        if (qsizetype(channel.size()) != frames) qFatal("PcmBuffer: channels of different lengths");
    }
    data->format = AudioFormat::standard(sampleRate, int(channels.size()));
    data->frameLength = frames;
    data->hasFloat = !channels.empty();
    data->channels = std::move(channels);
    PcmBuffer buffer;
    buffer.data_ = std::move(data);
    return buffer;
}

PcmBuffer PcmBuffer::mono(std::vector<float> samples, double sampleRate) {
    std::vector<std::vector<float>> channels;
    channels.push_back(std::move(samples));
    return fromChannels(sampleRate, std::move(channels));
}

PcmBuffer PcmBuffer::withoutFloatData(const AudioFormat& format, qsizetype frameLength) {
    auto data = std::make_shared<Data>();
    data->format = format;
    data->format.isFloat = false;
    data->frameLength = std::max<qsizetype>(0, frameLength);
    data->hasFloat = false;
    PcmBuffer buffer;
    buffer.data_ = std::move(data);
    return buffer;
}

const AudioFormat& PcmBuffer::format() const {
    static const AudioFormat empty{};
    return data_ ? data_->format : empty;
}

// The span points into the shared data and stays valid only while some copy of this buffer exists.
std::span<const float> PcmBuffer::channel(int index) const {
    if (!hasFloatData() || index < 0 || index >= int(data_->channels.size())) return {};
    return data_->channels[size_t(index)];
}

}  // namespace murvo
