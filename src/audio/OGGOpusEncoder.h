#pragma once

#include "audio/PcmBuffer.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

struct OpusEncoder;

namespace murvo {

// A complete mono 48 kHz Ogg/Opus stream in memory: 20 ms packets, OpusHead and OpusTags each
// on their own page, audio pages closed after 3,000 bytes or 48 packets, a last page that may
// hold no packet. Granules count 960 per packet without the pre-skip, so a stream of k packets
// decodes to 960·k − 312 samples.
class OGGOpusEncoder {
public:
    OGGOpusEncoder() = delete;

    static constexpr int sampleRate = 48000;
    static constexpr int frameSamples = 960;
    static constexpr int preSkip = 312;
    static constexpr int maxPacketBuffer = 4000;
    static constexpr qsizetype pageFlushBytes = 3000;
    static constexpr int pageFlushPackets = 48;

    enum HeaderType : std::uint8_t { continuation = 0, beginOfStream = 2, endOfStream = 4 };

    // Samples [start, end) of channel 0 of the concatenated buffers, times `gain` (no clipping).
    // The bitrate only bounds the packet size: bitrate / 8 × 20 / 1000 + 8 bytes. Nothing when
    // there are no buffers, the range is empty or the encoder cannot be created.
    static std::optional<QByteArray> encode(const std::vector<PcmBuffer>& buffers, qsizetype start, qsizetype end,
                                            std::int32_t bitrate, float gain);

    // OPUS_SET_COMPLEXITY; answers the control's result (0 on success).
    static int setComplexity(OpusEncoder* encoder, int complexity);

    // The largest packet allowed at a bitrate.
    static int maxPacketBytes(std::int32_t bitrate) { return bitrate / 8 * 20 / 1000 + 8; }

    // One Ogg page holding whole packets; increments `sequence`. Empty when the packets need
    // more than 255 lacing values.
    static QByteArray writePage(std::uint32_t serial, std::uint32_t& sequence, std::uint64_t granule,
                                std::uint8_t headerType, const std::vector<QByteArray>& packets);

    // The Ogg CRC-32 (polynomial 0x04C11DB7, MSB first, initial 0, no final inversion).
    static std::uint32_t crc(const char* data, qsizetype size);

    static QByteArray opusHead();
    static QByteArray opusTags();
};

}  // namespace murvo
