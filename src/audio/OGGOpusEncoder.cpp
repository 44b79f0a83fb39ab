/*
 * Turns float samples into a complete Ogg/Opus stream held in memory. encode() copies the wanted
 * range into one scaled array, hands it frame by frame to OpusFrameEncoder and passes each packet
 * to OggOpusPager, which groups packets and has writePage() lay them out. The pager carries the
 * stream's state: addPacket() advances the granule and writePage() the page sequence, so packets
 * must arrive in playing order and finish() comes last. The frame encoder and the pager work
 * without encode() too, for a caller that produces frames as they arrive.
 */
#include "audio/OGGOpusEncoder.h"

#include "platform/Log.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <opus/opus.h>

#include <algorithm>
#include <array>
#include <utility>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(log, "OGGOpusEncoder")

const std::array<std::uint32_t, 256>& crcTable() {
    // Built once, read-only afterwards (a function-local static is initialised thread-safely).
    static const std::array<std::uint32_t, 256> table = [] {
        // Entry i is what the register becomes after byte i has passed through eight shift steps.
        // For i = 1 the bit reaches the top after seven shifts and the eighth replaces it with the
        // polynomial, so t[1] is 0x04C11DB7.
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// The type argument fixes how many bytes are written, so header fields name it explicitly: 48000
// as a 32-bit value becomes 80 BB 00 00.
template <typename T>
void appendLE(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

}  // namespace

std::uint32_t OGGOpusEncoder::randomSerial() {
    // Zero is drawn again because encode() reads a serial of 0 as a request for a random one.
    std::uint32_t serial = 0;
    while (serial == 0) serial = QRandomGenerator::system()->generate();
    return serial;
}

std::uint32_t OGGOpusEncoder::crc(const char* data, qsizetype size) {
    const auto& table = crcTable();
    std::uint32_t crc = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // The register's top byte, mixed with the next data byte, picks the table entry that
        // stands for eight single-bit steps.
        crc = (crc << 8) ^ table[((crc >> 24) ^ std::uint8_t(data[i])) & 0xFF];
    }
    return crc;
}

QByteArray OGGOpusEncoder::opusHead() {
    // The fields add up to 19 bytes, and their order and widths are fixed by the format. The
    // pre-skip tells a decoder to drop the first 312 samples.
    QByteArray head("OpusHead", 8);
    head.append(char(1));                       // version
    head.append(char(1));                       // channels
    appendLE<std::uint16_t>(head, preSkip);     // pre-skip
    appendLE<std::uint32_t>(head, sampleRate);  // input sample rate
    appendLE<std::int16_t>(head, 0);            // output gain
    head.append(char(0));                       // mapping family
    return head;
}

QByteArray OGGOpusEncoder::opusTags() {
    QByteArray tags("OpusTags", 8);
    // This length must match the vendor string that follows it; the later zero says that there are
    // no user comments.
    appendLE<std::uint32_t>(tags, 5);
    tags.append("Murvo", 5);
    appendLE<std::uint32_t>(tags, 0);
    return tags;
}

QByteArray OGGOpusEncoder::writePage(std::uint32_t serial, std::uint32_t& sequence, std::uint64_t granule,
                                     std::uint8_t headerType, const std::vector<QByteArray>& packets) {
    // Each packet becomes a run of 255s closed by one value below 255: 600 bytes give 255, 255,
    // 90. A packet of exactly 255 bytes gives 255, 0, because without the closing value it would
    // read as continued on the next page.
    QByteArray lacing;
    qsizetype bodySize = 0;
    for (const auto& packet : packets) {
        qsizetype remaining = packet.size();
        while (remaining >= 255) {
            lacing.append(char(255));
            remaining -= 255;
        }
        lacing.append(char(remaining));
        bodySize += packet.size();
    }
    // The page header counts lacing values in one byte. Leaving here keeps the sequence number
    // unused.
    if (lacing.size() > 255) return {};

    QByteArray page;
    page.reserve(27 + lacing.size() + bodySize);
    page.append("OggS", 4);
    page.append(char(0));
    page.append(char(headerType));
    appendLE<std::uint64_t>(page, granule);
    appendLE<std::uint32_t>(page, serial);
    appendLE<std::uint32_t>(page, sequence);
    appendLE<std::uint32_t>(page, 0);  // CRC, filled in below
    page.append(char(lacing.size()));
    page.append(lacing);
    for (const auto& packet : packets) page.append(packet);
    // The checksum covers the whole page with its own field still zero. That field starts at byte
    // 4 + 1 + 1 + 8 + 4 + 4 = 22.
    const std::uint32_t checksum = crc(page.constData(), page.size());
    qToLittleEndian(checksum, page.data() + 22);
    ++sequence;
    return page;
}

int OGGOpusEncoder::setComplexity(OpusEncoder* encoder, int complexity) {
    return opus_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(complexity));
}

OpusFrameEncoder::OpusFrameEncoder(std::int32_t bitrate) {
    int error = 0;
    encoder_ = opus_encoder_create(OGGOpusEncoder::sampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (!encoder_ || error != OPUS_OK) {
        qCCritical(log()).noquote() << QStringLiteral("Failed to create Opus encoder: %1").arg(error);
        if (encoder_) opus_encoder_destroy(encoder_);
        encoder_ = nullptr;
        return;
    }
    // A failure here is only logged; the encoder stays in use with its previous complexity.
    if (const int result = OGGOpusEncoder::setComplexity(encoder_, 3); result != 0) {
        qCCritical(log()).noquote() << QStringLiteral("Opus set complexity failed: %1").arg(result);
    }
    // At 24000 bit/s this is 3000 × 20 / 1000 + 8 = 68 bytes. The upper bound is the size of the
    // array in encodeFrame(), so Opus cannot write past it.
    maxBytes_ = std::clamp(OGGOpusEncoder::maxPacketBytes(bitrate), 1, OGGOpusEncoder::maxPacketBuffer);
}

OpusFrameEncoder::~OpusFrameEncoder() {
    if (encoder_) opus_encoder_destroy(encoder_);
}

// The encoder carries state from one frame to the next, so frames must be given in order.
QByteArray OpusFrameEncoder::encodeFrame(const float* frame) {
    if (!encoder_) return {};
    unsigned char packet[OGGOpusEncoder::maxPacketBuffer];
    const opus_int32 n = opus_encode_float(encoder_, frame, OGGOpusEncoder::frameSamples, packet, maxBytes_);
    if (n < 1) {
        qCCritical(log()).noquote() << QStringLiteral("Opus encode returned %1").arg(n);
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(packet), qsizetype(n));
}

OggOpusPager::OggOpusPager(std::uint32_t serial) : serial_(serial) {
    // The header pages take sequence numbers 0 and 1 and have granule 0, as neither holds audio.
    output_.append(OGGOpusEncoder::writePage(serial_, sequence_, 0, OGGOpusEncoder::beginOfStream,
                                             {OGGOpusEncoder::opusHead()}));
    output_.append(OGGOpusEncoder::writePage(serial_, sequence_, 0, OGGOpusEncoder::continuation,
                                             {OGGOpusEncoder::opusTags()}));
}

void OggOpusPager::addPacket(QByteArray packet) {
    // Counted before any page is written, because a page's granule is the position after its last
    // packet: 48 packets give 46080.
    granule_ += OGGOpusEncoder::frameSamples;
    pendingBytes_ += packet.size();
    ++packets_;
    pending_.push_back(std::move(packet));
    // With packets from OpusFrameEncoder a page holds at most 3000 + 4000 bytes in 48 packets,
    // hence at most 27 + 48 = 75 lacing values, well within writePage()'s limit.
    if (pendingBytes_ > OGGOpusEncoder::pageFlushBytes || qsizetype(pending_.size()) >= OGGOpusEncoder::pageFlushPackets) {
        output_.append(OGGOpusEncoder::writePage(serial_, sequence_, granule_, OGGOpusEncoder::continuation, pending_));
        pending_.clear();
        pendingBytes_ = 0;
    }
}

QByteArray OggOpusPager::finish() {
    // Written even when no packet is waiting, since the end-of-stream flag needs a page to carry
    // it.
    output_.append(OGGOpusEncoder::writePage(serial_, sequence_, granule_, OGGOpusEncoder::endOfStream, pending_));
    pending_.clear();
    pendingBytes_ = 0;
    return std::exchange(output_, {});
}

std::optional<QByteArray> OGGOpusEncoder::encode(const std::vector<PcmBuffer>& buffers, qsizetype start, qsizetype end,
                                                 std::int32_t bitrate, float gain, std::uint32_t serial) {
    if (buffers.empty()) return std::nullopt;

    OpusFrameEncoder encoder(bitrate);
    if (!encoder.isValid()) return std::nullopt;

    qsizetype total = 0;
    for (const auto& buffer : buffers) total += buffer.frameLength();
    const qsizetype from = std::max<qsizetype>(0, std::min(start, total));
    const qsizetype to = std::min(end, total);
    if (to <= from) return std::nullopt;

    // Starts as silence, so a buffer without float samples still takes up its time in the result.
    std::vector<float> samples(size_t(to - from), 0.0f);
    qsizetype offset = 0;
    for (const auto& buffer : buffers) {
        const qsizetype length = buffer.frameLength();
        const auto channel = buffer.channel(0);
        // The overlap of this buffer with the range. For two buffers of 1000 and the range [900,
        // 1500), the first fills samples 0 to 99 and the second, with a = 1000 and b = 1500, fills
        // 100 to 599.
        const qsizetype a = std::max(from, offset);
        const qsizetype b = std::min(to, offset + length);
        if (a < b && qsizetype(channel.size()) >= length) {
            std::transform(channel.begin() + (a - offset), channel.begin() + (b - offset), samples.begin() + (a - from),
                           [gain](float s) { return s * gain; });
        }
        offset += length;
    }

    OggOpusPager pager(serial != 0 ? serial : randomSerial());
    std::vector<float> lastFrame;
    const qsizetype count = qsizetype(samples.size());
    for (qsizetype position = 0; position < count; position += frameSamples) {
        const float* frame = samples.data() + position;
        // Opus takes whole frames only: 2000 samples make two full frames and a third with 80
        // samples and 880 zeros.
        if (count - position < frameSamples) {
            lastFrame.assign(frameSamples, 0.0f);
            std::copy(samples.begin() + position, samples.end(), lastFrame.begin());
            frame = lastFrame.data();
        }
        QByteArray packet = encoder.encodeFrame(frame);
        if (!packet.isEmpty()) pager.addPacket(std::move(packet));
    }
    QByteArray output = pager.finish();

    qCInfo(log()).noquote() << QStringLiteral("OGG/Opus encoded: %1 samples → %2 bytes (%3kbps)")
                                   .arg(total)
                                   .arg(output.size())
                                   .arg(bitrate / 1000);
    return output;
}

}  // namespace murvo
