/*
 * Generates audio uploads in memory: Ogg Opus tones, Ogg Opus streams of empty frames, and 16-bit
 * mono WAV tones. Both Opus generators write the two header pages first, then feed packets
 * numbered from 2 into an Ogg stream and move finished pages into a string as they go. The granule
 * position on each packet carries the running sample count, and so the length a reader sees. The
 * WAV generator writes its header and samples directly.
 */
#include "AudioFixtures.h"

#include <ogg/ogg.h>
#include <opus.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace murvo::test {

namespace {

void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
// Lowest byte first: 48000, which is 0xBB80, becomes 80 BB 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Without `flush`, only pages that libogg considers full are taken; with it, whatever is waiting
// is forced out. The page points into the stream's own memory, so its bytes are copied before the
// next call.
void drain(ogg_stream_state& os, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

// The OpusHead and OpusTags pages of a mono 48 kHz stream.
void writeHeaders(ogg_stream_state& os, std::string& out, int preSkip) {
    std::string head = "OpusHead";
    head += static_cast<char>(1);
    head += static_cast<char>(1);
    put16(head, static_cast<std::uint16_t>(preSkip));
    put32(head, 48000);
    put16(head, 0);
    head += static_cast<char>(0);
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(head.data());
    packet.bytes = static_cast<long>(head.size());
    packet.b_o_s = 1;
    ogg_stream_packetin(&os, &packet);
    // Flushing after each header gives it a page of its own, as Ogg Opus requires; audio may not
    // share these pages.
    drain(os, out, true);

    std::string tags = "OpusTags";
    put32(tags, 4);
    tags += "test";
    put32(tags, 0);
    packet = {};
    packet.packet = reinterpret_cast<unsigned char*>(tags.data());
    packet.bytes = static_cast<long>(tags.size());
    packet.packetno = 1;
    ogg_stream_packetin(&os, &packet);
    drain(os, out, true);
}

}  // namespace

std::string oggOpusTone(double seconds, float amplitude) {
    constexpr int kRate = 48000;
    constexpr int kFrame = 960;
    constexpr int kPreSkip = 312;
    int error = 0;
    OpusEncoder* encoder = opus_encoder_create(kRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (!encoder) throw std::runtime_error("opus encoder");
    ogg_stream_state os;
    ogg_stream_init(&os, 4242);
    std::string out;

    writeHeaders(os, out, kPreSkip);

    // The decoder drops the pre-skip, and the last page's granule trims the end: together they
    // make the decoded length exactly `seconds`.
    const auto total = static_cast<ogg_int64_t>(std::llround(seconds * kRate)) + kPreSkip;
    // Rounds up so that the last frame covers the end. For 1.5 s the total is 72312 samples, which
    // takes 76 frames of 960, or 72960 samples.
    const int frames = static_cast<int>((total + kFrame - 1) / kFrame);
    std::vector<float> pcm(kFrame);
    std::vector<unsigned char> encoded(4000);
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < kFrame; ++i) {
            const double t = static_cast<double>(f * kFrame + i) / kRate;
            pcm[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(2 * M_PI * 440 * t));
        }
        const int n = opus_encode_float(encoder, pcm.data(), kFrame, encoded.data(), static_cast<int>(encoded.size()));
        if (n < 0) throw std::runtime_error("opus encode");
        ogg_packet packet{};
        packet.packet = encoded.data();
        packet.bytes = n;
        packet.packetno = 2 + f;
        // The last granule is held to `total`, so 72960 becomes 72312 in that example and a
        // decoder drops the 648 samples too many.
        packet.granulepos = std::min<ogg_int64_t>(static_cast<ogg_int64_t>(f + 1) * kFrame, total);
        packet.e_o_s = f + 1 == frames ? 1 : 0;
        // libogg copies the packet, so `encoded` can be used again for the next frame.
        ogg_stream_packetin(&os, &packet);
        drain(os, out, false);
    }
    drain(os, out, true);
    ogg_stream_clear(&os);
    opus_encoder_destroy(encoder);
    return out;
}

std::string oggOpusConcealed(double seconds) {
    // TOC: 20 ms frames, code 3; then six frames of no bytes each, which decode as concealment.
    unsigned char smallest[] = {0xFB, 0x06};
    // Six frames of 960 samples, or 120 ms at 48 kHz, which is the longest an Opus packet may
    // last.
    constexpr int kPacketSamples = 5760;
    ogg_stream_state os;
    ogg_stream_init(&os, 4243);
    std::string out;
    writeHeaders(os, out, 0);
    // Rounds up to whole packets, and nothing trims the end: 12 s gives exactly 100, but 0.5 s
    // would give 5 packets and last 0.6 s.
    const auto packets = static_cast<ogg_int64_t>(std::ceil(seconds * 48000 / kPacketSamples));
    for (ogg_int64_t p = 0; p < packets; ++p) {
        ogg_packet packet{};
        packet.packet = smallest;
        packet.bytes = sizeof smallest;
        packet.packetno = 2 + p;
        packet.granulepos = (p + 1) * kPacketSamples;
        packet.e_o_s = p + 1 == packets ? 1 : 0;
        ogg_stream_packetin(&os, &packet);
        drain(os, out, false);
    }
    drain(os, out, true);
    ogg_stream_clear(&os);
    return out;
}

std::string wavTone(double seconds, int sampleRate, float amplitude) {
    const auto samples = static_cast<std::uint32_t>(std::lround(seconds * sampleRate));
    std::string out = "RIFF";
    put32(out, 36 + samples * 2);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double v = amplitude * std::sin(2 * M_PI * 440 * static_cast<double>(i) / sampleRate);
        // Keep `amplitude` within 1, because larger values leave the 16-bit range. The second cast
        // keeps the bit pattern of negative samples, so -1 is written as FF FF.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
    return out;
}

}  // namespace murvo::test
