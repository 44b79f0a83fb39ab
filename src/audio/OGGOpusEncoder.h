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
    // `serial`: the stream's serial number; 0 picks a random one.
    static std::optional<QByteArray> encode(const std::vector<PcmBuffer>& buffers, qsizetype start, qsizetype end,
                                            std::int32_t bitrate, float gain, std::uint32_t serial = 0);

    // A serial number for a new stream: random, never 0.
    static std::uint32_t randomSerial();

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

// One Opus encoder as every Ogg/Opus stream here uses it (VoIP, complexity 3, packets bounded by
// the bitrate), turning 20 ms frames into packets one at a time.
class OpusFrameEncoder {
public:
    explicit OpusFrameEncoder(std::int32_t bitrate);
    ~OpusFrameEncoder();
    OpusFrameEncoder(const OpusFrameEncoder&) = delete;
    OpusFrameEncoder& operator=(const OpusFrameEncoder&) = delete;

    // False when the encoder could not be created.
    bool isValid() const { return encoder_ != nullptr; }
    // The packet of one frame of OGGOpusEncoder::frameSamples samples; empty when encoding failed.
    QByteArray encodeFrame(const float* frame);

private:
    OpusEncoder* encoder_ = nullptr;
    int maxBytes_ = 1;
};

// Lays packets out in Ogg pages as they come: the two header pages first, an audio page
// whenever 3,000 bytes or 48 packets are waiting, and the rest on the last page.
class OggOpusPager {
public:
    explicit OggOpusPager(std::uint32_t serial);

    void addPacket(QByteArray packet);
    // The whole stream, closed by its end-of-stream page. The pager is spent afterwards.
    QByteArray finish();
    qsizetype packetCount() const { return packets_; }

private:
    std::uint32_t serial_;
    std::uint32_t sequence_ = 0;
    std::uint64_t granule_ = 0;
    QByteArray output_;
    std::vector<QByteArray> pending_;
    qsizetype pendingBytes_ = 0;
    qsizetype packets_ = 0;
};

}  // namespace murvo
