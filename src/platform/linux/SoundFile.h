#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// A whole sound file decoded to interleaved 32-bit float samples.
struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// Decodes any format libsndfile reads (WAV, FLAC, Ogg Vorbis, ...); nullopt with `*error`
// set when the file cannot be opened or read.
std::optional<DecodedSound> decodeSoundFile(const QString& path, QString* error = nullptr);

}  // namespace murvo
