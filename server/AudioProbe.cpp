/*
 * Identifies an upload by its first four bytes, then decodes it to measure duration, sample rate,
 * channels and peak level. Ogg data goes through opusfile, while WAV chunks are walked by hand. On
 * failure the probe comes back with decoded still false and the reason in error, possibly with
 * some header fields already filled in.
 */
#include "AudioProbe.h"

#include <opusfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace murvo {

namespace {

// Bytes 44 AC 00 00 in hex give 44100. The top byte is widened to unsigned first, because shifting
// a value of 128 or more by 24 would overflow an int.
std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The longest upload decoded: an hour, far past any dictation. Opus needs only two bytes for
// 120 ms of sound, so a small upload can stand for days of audio.
constexpr std::int64_t kLongestOpusSamples = std::int64_t(48000) * 3600;

AudioProbe probeOpus(std::string_view bytes) {
    AudioProbe probe;
    probe.format = "ogg-opus";
    int error = 0;
    OggOpusFile* file =
        op_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &error);
    if (!file) {
        probe.error = "not a readable Ogg/Opus stream (opusfile error " + std::to_string(error) + ")";
        return probe;
    }
    probe.channels = op_channel_count(file, -1);
    probe.sampleRate = 48000;  // Opus always decodes at 48 kHz
    // Also frees the decoder, so a caller must return its result at once and not touch file again.
    // Samples are counted per channel, making the limit 172,800,000.
    const auto tooLong = [&](std::int64_t samples) {
        probe.error = "Ogg/Opus stream of " + std::to_string(samples / 48000) +
                      " seconds or more, longer than the longest recording accepted (" +
                      std::to_string(kLongestOpusSamples / 48000) + " seconds)";
        op_free(file);
        return probe;
    };
    // The length its granule positions state, known before decoding anything.
    if (const std::int64_t stated = op_pcm_total(file, -1); stated > kLongestOpusSamples) return tooLong(stated);
    // 5760 samples per channel are 120 ms at 48 kHz, so even the longest Opus packet fits in one
    // read.
    std::vector<float> pcm(5760 * 2 * 8);
    std::int64_t samples = 0;
    float peak = 0;
    for (;;) {
        const int n = op_read_float(file, pcm.data(), static_cast<int>(pcm.size()), nullptr);
        if (n == 0) break;
        // Any negative result ends the probe, and the samples decoded so far appear only in the
        // message.
        if (n < 0) {
            probe.error = "decoding failed after " + std::to_string(samples) + " samples (opusfile error " +
                          std::to_string(n) + ")";
            op_free(file);
            return probe;
        }
        samples += n;
        // Checked again while decoding, since the stated length may be an error code or differ
        // from what the stream really yields.
        if (samples > kLongestOpusSamples) return tooLong(samples);
        // n counts samples per channel and the buffer interleaves them, so a stereo read of 960
        // fills 1920 floats.
        const int channels = std::max(1, probe.channels);
        for (int i = 0; i < n * channels; ++i) peak = std::max(peak, std::fabs(pcm[static_cast<size_t>(i)]));
    }
    op_free(file);
    probe.decoded = true;
    probe.durationSeconds = static_cast<double>(samples) / 48000.0;
    // Decoded floats can overshoot full scale, so the peak is cut to 1.
    probe.peak = std::min(1.0, static_cast<double>(peak));
    return probe;
}

// What a recording of speech can plausibly be: anything else is refused, not decoded.
constexpr int kMaxWavChannels = 8;
constexpr int kMinWavRate = 8000;
constexpr int kMaxWavRate = 192000;

AudioProbe probeWav(std::string_view bytes) {
    AudioProbe probe;
    probe.format = "wav";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        probe.error = "RIFF file without a WAVE header";
        return probe;
    }
    // Chunks start after the RIFF tag, the size field and the WAVE tag, four bytes each. The size
    // field is not consulted; the real length of the data sets the bounds.
    size_t pos = 12;
    int format = 0, bits = 0;
    std::string_view data;
    bool haveFormat = false;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = le32(p + pos + 4);
        // The loop condition guarantees that body is not past the end, so the subtraction below
        // cannot wrap around.
        const size_t body = pos + 8;
        // A chunk claiming more than the file holds is a damaged or forged header, not audio
        // to guess at.
        if (size > bytes.size() - body) {
            probe.error = "WAV chunk larger than the file";
            return probe;
        }
        const size_t available = size;
        // The fields read here end at byte 16; a longer fmt chunk is accepted and its extra bytes
        // are skipped.
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && available >= 16) {
            format = le16(p + body);
            probe.channels = le16(p + body + 2);
            probe.sampleRate = static_cast<int>(le32(p + body + 4));
            bits = le16(p + body + 14);
            haveFormat = true;
        } else if (std::memcmp(p + pos, "data", 4) == 0) {
            data = bytes.substr(body, available);
            // The walk stops at the first data chunk, so a fmt chunk placed after it is not seen
            // and the file is refused.
            break;
        }
        // RIFF pads odd chunks to an even length: a body of 5 bytes moves pos by 8 + 5 + 1 = 14.
        pos = body + size + (size & 1);
    }
    if (!haveFormat || probe.channels <= 0 || probe.sampleRate <= 0) {
        probe.error = "WAV file without a usable fmt chunk";
        return probe;
    }
    if (probe.channels > kMaxWavChannels || probe.sampleRate < kMinWavRate || probe.sampleRate > kMaxWavRate) {
        probe.error = "WAV header with " + std::to_string(probe.channels) + " channels at " +
                      std::to_string(probe.sampleRate) + " Hz is not speech audio";
        // Clears the refused values so that callers do not take them for real audio properties.
        probe.channels = 0;
        probe.sampleRate = 0;
        return probe;
    }
    // Only a missing chunk leaves the pointer null. An empty data chunk passes and gives a decoded
    // probe of zero duration.
    if (data.data() == nullptr) {
        probe.error = "WAV file without a data chunk";
        return probe;
    }
    const bool pcm16 = format == 1 && bits == 16;
    const bool float32 = format == 3 && bits == 32;
    if (!pcm16 && !float32) {
        probe.error = "WAV sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits not supported";
        return probe;
    }
    // Cannot be zero, as channels is at least 1 and bits is 16 or 32. For 16-bit stereo it is 4,
    // so 192,000 bytes at 48,000 Hz make one second. An incomplete last frame is dropped.
    const size_t frameBytes = static_cast<size_t>(probe.channels) * (bits / 8);
    const size_t frames = data.size() / frameBytes;
    double peak = 0;
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    for (size_t i = 0; i < frames * probe.channels; ++i) {
        double v;
        if (pcm16) {
            v = static_cast<std::int16_t>(le16(d + i * 2)) / 32768.0;
        } else {
            float f;
            // Copied rather than read through a cast, as the samples may not be aligned for a
            // float.
            std::memcpy(&f, d + i * 4, 4);
            v = f;
        }
        peak = std::max(peak, std::fabs(v));
    }
    probe.decoded = true;
    probe.durationSeconds = static_cast<double>(frames) / probe.sampleRate;
    probe.peak = std::min(1.0, peak);
    return probe;
}

}  // namespace

AudioProbe AudioProbe::inspect(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return probeOpus(bytes);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF") return probeWav(bytes);
    AudioProbe probe;
    probe.format = "unknown";
    probe.error = "neither an Ogg stream nor a RIFF/WAVE file";
    return probe;
}

}  // namespace murvo
