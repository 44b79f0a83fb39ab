/*
 * Decodes a sound file into memory with libsndfile, as interleaved floats with their rate and
 * channel count.
 */
#include "platform/linux/SoundFile.h"

#include <sndfile.h>

#include <QFile>

namespace murvo {

std::optional<DecodedSound> decodeSoundFile(const QString& path, QString* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, sf_strerror(nullptr) gives the reason the last open failed.
        if (error) *error = QString::fromUtf8(sf_strerror(nullptr));
        return std::nullopt;
    }
    DecodedSound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    // Checked before the channel count sizes the buffer. The upper limit is 2^28 = 268,435,456
    // frames.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 || info.frames > (sf_count_t(1) << 28)) {
        sf_close(file);
        if (error) *error = QStringLiteral("unsupported sound format");
        return std::nullopt;
    }
    // Some decoders report an estimate; read in chunks until the end instead of trusting it.
    std::vector<float> chunk(4096 * std::size_t(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), 4096);
        if (got <= 0) break;
        // `got` counts frames, not samples: 4096 stereo frames append 8192 floats.
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    // The loop ends alike at the end of the file and on an error, so the status tells them apart.
    // It must be read before the handle is closed.
    const int status = sf_error(file);
    sf_close(file);
    if (status != SF_ERR_NO_ERROR) {
        if (error) *error = QString::fromUtf8(sf_error_number(status));
        return std::nullopt;
    }
    return sound;
}

}  // namespace murvo
