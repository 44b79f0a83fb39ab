#include "audio/OGGOpusDecoder.h"

#include "audio/AudioConverter.h"
#include "platform/Log.h"

#include <QtEndian>

#include <cstring>

#include <opus/opus.h>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(log, "OGGOpusDecoder")
constexpr int kMaxFrameSamples = 5760;  // 120 ms, the longest Opus frame
}  // namespace

std::vector<QByteArray> OGGOpusDecoder::extractPackets(const QByteArray& data) {
    std::vector<QByteArray> packets;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    qsizetype offset = 0;
    while (size - offset >= 27 && std::memcmp(bytes + offset, "OggS", 4) == 0) {
        const int segments = bytes[offset + 26];
        const qsizetype lacingStart = offset + 27;
        if (lacingStart + segments > size) break;
        qsizetype bodySize = 0;
        for (int i = 0; i < segments; ++i) bodySize += bytes[lacingStart + i];
        const qsizetype bodyStart = lacingStart + segments;
        if (bodyStart + bodySize > size) break;

        qsizetype packetStart = bodyStart;
        qsizetype packetLength = 0;
        for (int i = 0; i < segments; ++i) {
            const int value = bytes[lacingStart + i];
            packetLength += value;
            if (value == 255 && i != segments - 1) continue;
            QByteArray packet = data.mid(packetStart, packetLength);
            const bool header = packet.size() >= 8 && (packet.startsWith("OpusHead") || packet.startsWith("OpusTags"));
            if (!header) packets.push_back(std::move(packet));
            packetStart += packetLength;
            packetLength = 0;
        }
        offset = bodyStart + bodySize;
    }
    return packets;
}

std::optional<std::vector<float>> OGGOpusDecoder::decode(const QByteArray& data) {
    const auto packets = extractPackets(data);
    if (packets.empty()) return std::nullopt;

    int error = 0;
    OpusDecoder* decoder = opus_decoder_create(48000, 1, &error);
    if (!decoder || error != OPUS_OK) {
        qCCritical(log()).noquote() << QStringLiteral("Failed to create Opus decoder: %1").arg(error);
        if (decoder) opus_decoder_destroy(decoder);
        return std::nullopt;
    }
    std::vector<float> scratch(kMaxFrameSamples);
    std::vector<float> output;
    for (const auto& packet : packets) {
        const int n = opus_decode_float(decoder, reinterpret_cast<const unsigned char*>(packet.constData()),
                                        opus_int32(packet.size()), scratch.data(), kMaxFrameSamples, 0);
        if (n > 0) output.insert(output.end(), scratch.begin(), scratch.begin() + n);
    }
    opus_decoder_destroy(decoder);
    if (output.empty()) return std::nullopt;
    qCInfo(log()).noquote() << QStringLiteral("OGG/Opus decoded: %1 bytes → %2 samples").arg(data.size()).arg(output.size());
    return output;
}

std::optional<QByteArray> OGGOpusDecoder::decodeToWAV(const QByteArray& data) {
    const auto samples = decode(data);
    if (!samples) return std::nullopt;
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
