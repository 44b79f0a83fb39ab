/*
 * Unpacks an Ogg stream and decodes its Opus packets to 48 kHz mono floats, or on to a 16-bit WAV.
 * readPages() collects the audio packets and the length the pages state. decode() checks that
 * length before creating a decoder, then uses it to cap the output, so the packets cannot grow it
 * without bound. Input it rejects goes through refuse(), which logs the reason and hands it to the
 * caller.
 */
#include "audio/OGGOpusDecoder.h"

#include "audio/AudioConverter.h"
#include "platform/Log.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <opus/opus.h>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(log, "OGGOpusDecoder")
constexpr int kMaxFrameSamples = 5760;  // 120 ms, the longest Opus frame
// A page on which no packet ends carries this instead of a position.
constexpr std::uint64_t kNoGranule = ~std::uint64_t(0);

struct Pages {
    std::vector<QByteArray> packets;
    std::uint64_t granule = 0;  // the highest position a whole page states: the stream's length
};

Pages readPages(const QByteArray& data) {
    Pages pages;
    auto& packets = pages.packets;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    qsizetype offset = 0;
    // The fixed part of a page header is 27 bytes, its last byte counting the segments. Foreign
    // bytes or a page cut short end the walk, and the packets gathered before stay.
    while (size - offset >= 27 && std::memcmp(bytes + offset, "OggS", 4) == 0) {
        const int segments = bytes[offset + 26];
        const qsizetype lacingStart = offset + 27;
        if (lacingStart + segments > size) break;
        qsizetype bodySize = 0;
        for (int i = 0; i < segments; ++i) bodySize += bytes[lacingStart + i];
        const qsizetype bodyStart = lacingStart + segments;
        // An incomplete page is dropped before its position is read, so it does not count towards
        // the stated length.
        if (bodyStart + bodySize > size) break;
        const auto granule = qFromLittleEndian<quint64>(bytes + offset + 6);
        // The marker is the largest 64-bit value, so without this test it would win the maximum.
        if (granule != kNoGranule) pages.granule = std::max<std::uint64_t>(pages.granule, granule);

        qsizetype packetStart = bodyStart;
        qsizetype packetLength = 0;
        for (int i = 0; i < segments; ++i) {
            const int value = bytes[lacingStart + i];
            packetLength += value;
            // A length of 255 means the packet goes on in the next segment: 255, 45, 80 are
            // packets of 300 and 80 bytes, and 255, 0 is one of exactly 255.
            if (value == 255 && i != segments - 1) continue;
            QByteArray packet = data.mid(packetStart, packetLength);
            // The two header packets are recognised by their opening bytes and left out, since
            // they hold no audio to decode.
            const bool header = packet.size() >= 8 && (packet.startsWith("OpusHead") || packet.startsWith("OpusTags"));
            if (!header) packets.push_back(std::move(packet));
            packetStart += packetLength;
            packetLength = 0;
        }
        offset = bodyStart + bodySize;
    }
    return pages;
}

// Returns the empty result itself, so decode() can refuse in one statement. The refusal pointer
// may be null.
std::optional<std::vector<float>> refuse(OGGOpusDecoder::Refusal* refusal, const QString& reason, bool tooLong = false) {
    qCWarning(log()).noquote() << QStringLiteral("OGG/Opus refused: %1").arg(reason);
    if (refusal) *refusal = {reason, tooLong};
    return std::nullopt;
}

}  // namespace

std::vector<QByteArray> OGGOpusDecoder::extractPackets(const QByteArray& data) { return readPages(data).packets; }

std::optional<std::vector<float>> OGGOpusDecoder::decode(const QByteArray& data, Refusal* refusal) {
    const auto pages = readPages(data);
    const auto& packets = pages.packets;
    if (packets.empty()) return refuse(refusal, QStringLiteral("no audio packets"));
    // A length of 0 would leave nothing to cap the output by.
    if (pages.granule == 0) return refuse(refusal, QStringLiteral("the stream does not state its length"));
    // Compared as unsigned before the cast to qsizetype below, where a huge position could turn
    // negative.
    if (pages.granule > std::uint64_t(longestSamples)) {
        return refuse(refusal, QStringLiteral("the stream states %1 samples, more than the longest recording (%2)")
                                 .arg(pages.granule)
                                 .arg(longestSamples),
                      true);
    }
    // Our encoder's last position is exactly what decodes; a frame more leaves room for others.
    const qsizetype limit = qsizetype(pages.granule) + kMaxFrameSamples;

    int error = 0;
    OpusDecoder* decoder = opus_decoder_create(48000, 1, &error);
    // Failing to create the decoder says nothing about the data, so *refusal is left untouched.
    // Every return after this point has to destroy the decoder first.
    if (!decoder || error != OPUS_OK) {
        qCCritical(log()).noquote() << QStringLiteral("Failed to create Opus decoder: %1").arg(error);
        if (decoder) opus_decoder_destroy(decoder);
        return std::nullopt;
    }
    std::vector<float> scratch(kMaxFrameSamples);
    std::vector<float> output;
    // Takes the smaller bound, so a few packets that state a long stream do not reserve memory for
    // it: three packets reserve at most 17,280 samples.
    output.reserve(std::size_t(std::min(limit, qsizetype(packets.size()) * kMaxFrameSamples)));
    for (const auto& packet : packets) {
        const int n = opus_decode_float(decoder, reinterpret_cast<const unsigned char*>(packet.constData()),
                                        opus_int32(packet.size()), scratch.data(), kMaxFrameSamples, 0);
        // A packet that fails to decode is skipped and the rest still count, so the output can be
        // shorter than stated.
        if (n <= 0) continue;
        // Tested before appending, so the output never exceeds the limit. A stated 960 allows
        // 6,720 samples: seven packets of 960 fit and an eighth is refused.
        if (qsizetype(output.size()) + n > limit) {
            opus_decoder_destroy(decoder);
            return refuse(refusal,
                          QStringLiteral("the packets decode to more than the %1 samples the stream states").arg(pages.granule),
                          true);
        }
        output.insert(output.end(), scratch.begin(), scratch.begin() + n);
    }
    opus_decoder_destroy(decoder);
    if (output.empty()) return refuse(refusal, QStringLiteral("no packet decodes"));
    qCInfo(log()).noquote() << QStringLiteral("OGG/Opus decoded: %1 bytes → %2 samples").arg(data.size()).arg(output.size());
    return output;
}

std::optional<QByteArray> OGGOpusDecoder::decodeToWAV(const QByteArray& data, Refusal* refusal) {
    const auto samples = decode(data, refusal);
    if (!samples) return std::nullopt;
    // Two bytes per mono sample, so one second takes 96,000 bytes after the 44-byte header.
    const quint32 dataBytes = quint32(samples->size() * 2);
    QByteArray wav = AudioConverter::wavHeader(1, 48000, dataBytes);
    wav.resize(44 + qsizetype(dataBytes));
    char* out = wav.data() + 44;
    for (float s : *samples) {
        qToLittleEndian(AudioConverter::toInt16(s), out);
        out += 2;
    }
    return wav;
}

}  // namespace murvo
