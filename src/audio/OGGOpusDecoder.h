#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace murvo {

// Reads the Ogg/Opus streams that OGGOpusEncoder writes.
class OGGOpusDecoder {
public:
    OGGOpusDecoder() = delete;

    // The Opus packets of an Ogg stream, OpusHead and OpusTags removed. Stops at the first page
    // that does not fit in the data; CRCs are not checked. A packet continued on the next page
    // comes back as two packets (the encoder never splits one).
    static std::vector<QByteArray> extractPackets(const QByteArray& data);

    // 48 kHz mono samples of every packet, pre-skip included; nothing when no packet decodes.
    static std::optional<std::vector<float>> decode(const QByteArray& data);

    // A 48 kHz mono 16-bit WAV of decode(); nothing when that gives nothing.
    static std::optional<QByteArray> decodeToWAV(const QByteArray& data);
};

}  // namespace murvo
