#pragma once

#include <QByteArray>
#include <QString>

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

    // The longest audio one stream may hold: an hour, far past any dictation. A few bytes of
    // Opus can stand for 120 ms of sound, so the bytes alone do not bound what a file decodes to.
    static constexpr qsizetype longestSamples = qsizetype(48000) * 3600;

    // Why a stream gave no samples.
    struct Refusal {
        QString reason;  // for the log
        // The stream is, or claims to be, longer than may be decoded: no other reader should
        // be handed it either.
        bool tooLong = false;
    };

    // 48 kHz mono samples of every packet, pre-skip included; nothing when no packet decodes.
    // The stream's own length (the granule position of its last whole page) bounds the
    // decoding: a stream that states no length, states more than longestSamples, or decodes
    // to more than it states is refused.
    static std::optional<std::vector<float>> decode(const QByteArray& data, Refusal* refusal = nullptr);

    // A 48 kHz mono 16-bit WAV of decode(); nothing when that gives nothing.
    static std::optional<QByteArray> decodeToWAV(const QByteArray& data, Refusal* refusal = nullptr);
};

}  // namespace murvo
