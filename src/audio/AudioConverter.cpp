/*
 * Finds the part of a recording that holds speech and turns a range of samples into WAV bytes.
 * trimSilence() takes one speech probability per frame and answers a sample range; encodeWAV()
 * gathers a range from the buffers, lowers the rate if asked, scales the loudness and writes
 * 16-bit samples after the header from wavHeader(). Nothing is kept between calls, and ranges
 * leave out their end sample.
 */
#include "audio/AudioConverter.h"

#include "platform/Log.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(log, "AudioConverter")

bool isSpeech(float probability, float threshold) {
    return probability > threshold;  // false for NaN
}

void appendLE32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendLE16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

}  // namespace

SpeechTrim AudioConverter::trimSilence(std::span<const float> probabilities, int samplesPerFrame,
                                       qsizetype totalSamples, float threshold) {
    // Without probabilities the whole recording is kept, whereas probabilities without a long
    // enough run answer noSpeech().
    if (probabilities.empty()) return SpeechTrim::fullRange(totalSamples);
    const qsizetype count = qsizetype(probabilities.size());

    qsizetype first = -1;
    int run = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // One frame at or below the threshold restarts the count, so isolated frames are not taken
        // for speech. If speechRunFrames were 3 and frames 10 to 12 the first run, the count would
        // reach 3 at frame 12 and first would be 10.
        run = isSpeech(probabilities[size_t(i)], threshold) ? run + 1 : 0;
        if (run == speechRunFrames) {
            first = i - (speechRunFrames - 1);
            break;
        }
    }
    qsizetype last = -1;
    run = 0;
    for (qsizetype i = count - 1; i >= 0; --i) {
        run = isSpeech(probabilities[size_t(i)], threshold) ? run + 1 : 0;
        if (run == speechRunFrames) {
            last = i + (speechRunFrames - 1);
            break;
        }
    }
    if (first < 0 || last < 0) {
        qCInfo(log()).noquote() << QStringLiteral("✂️ VAD Trim: no sustained speech in %1 frames").arg(count);
        return SpeechTrim::noSpeech();
    }
    const qsizetype start = std::max<qsizetype>(0, first * samplesPerFrame - paddingBeforeSamples);
    // The end lies after the last speech frame: at 512 samples a frame, last 40 gives 41 * 512 =
    // 20992 before padding, capped at totalSamples.
    const qsizetype end = std::min(totalSamples, (last + 1) * samplesPerFrame + paddingAfterSamples);
    return SpeechTrim::speech(start, end);
}


QByteArray AudioConverter::wavHeader(int channels, int sampleRate, quint32 dataBytes) {
    QByteArray out;
    out.reserve(44);
    out.append("RIFF", 4);
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36 plus the data.
    appendLE32(out, dataBytes + 36);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    appendLE32(out, 16);
    appendLE16(out, 1);
    appendLE16(out, quint16(channels));
    appendLE32(out, quint32(sampleRate));
    appendLE32(out, quint32(sampleRate) * quint32(channels) * 2);
    appendLE16(out, quint16(channels * 2));
    appendLE16(out, 16);
    out.append("data", 4);
    appendLE32(out, dataBytes);
    return out;
}

std::optional<QByteArray> AudioConverter::encodeWAV(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                                    qsizetype start, qsizetype end, int targetSampleRate) {
    qsizetype total = 0;
    for (const auto& buffer : buffers) total += buffer.frameLength();
    if (buffers.empty() || total < 1) return std::nullopt;

    const int channels = std::max(1, format.channelCount);
    const int inputRate = int(format.sampleRate);

    const qsizetype from = std::clamp<qsizetype>(start, 0, total);
    // The lower bound is `from`, so a reversed range becomes empty and gives nullopt instead of a
    // negative length.
    const qsizetype to = std::clamp<qsizetype>(end, from, total);
    if (to - from < 1) return std::nullopt;

    // Gather only the range; a buffer without float data (or without this channel) is silence,
    // so what follows it stays where the range expects it.
    std::vector<std::vector<float>> cut(size_t(channels), std::vector<float>(size_t(to - from), 0.0f));
    qsizetype offset = 0;
    for (const auto& buffer : buffers) {
        const qsizetype length = buffer.frameLength();
        // With buffers of 100 frames and the range 150 to 250, the second buffer fills places 0 to
        // 49 from its frames 50 to 99, and the third fills 50 to 99 from its frames 0 to 49.
        const qsizetype a = std::max(from, offset);
        const qsizetype b = std::min(to, offset + length);
        if (a < b) {
            for (int c = 0; c < channels; ++c) {
                const auto samples = buffer.channel(c);
                if (qsizetype(samples.size()) < length) continue;
                std::copy(samples.begin() + (a - offset), samples.begin() + (b - offset),
                          cut[size_t(c)].begin() + (a - from));
            }
        }
        offset += length;
    }

    int outputRate = inputRate;
    // The rate is only ever lowered: a target of 0 or less, or at or above the input rate, changes
    // nothing. From 48000 to 16000 the factor is 3, and output 2 is the mean of samples 6, 7 and
    // 8.
    if (targetSampleRate > 0 && targetSampleRate < inputRate) {
        const double ratio = double(inputRate) / double(targetSampleRate);
        const qsizetype factor = qsizetype(ratio);
        const qsizetype outputLength = qsizetype(double(to - from) / ratio);
        if (outputLength < 1) return std::nullopt;
        static const float taps[3] = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
        for (auto& channel : cut) {
            std::vector<float> decimated(size_t(outputLength), 0.0f);
            for (qsizetype i = 0; i < outputLength; ++i) {
                float sum = 0.0f;
                const qsizetype base = i * factor;
                for (qsizetype t = 0; t < 3; ++t) {
                    const qsizetype p = base + t;
                    if (p < qsizetype(channel.size())) sum += channel[size_t(p)] * taps[t];
                }
                decimated[size_t(i)] = sum;
            }
            channel = std::move(decimated);
        }
        outputRate = targetSampleRate;
    }

    float peak = 0.0f;
    for (const auto& channel : cut) {
        for (float s : channel) peak = std::max(peak, std::fabs(s));
    }
    // One gain for all channels keeps their balance: a peak of 0.5 gives 1.98. A peak of 0.001 or
    // less is left alone, so near-silence is not blown up and zero is never a divisor.
    const float gain = peak > 0.001f ? 0.99f / peak : 1.0f;

    const qsizetype frames = qsizetype(cut.front().size());
    const quint32 dataBytes = quint32(frames * channels * 2);
    QByteArray out = wavHeader(channels, outputRate, dataBytes);
    out.reserve(44 + qsizetype(dataBytes));
    for (qsizetype i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            appendLE16(out, quint16(toInt16(cut[size_t(c)][size_t(i)] * gain)));
        }
    }
    return out;
}

}  // namespace murvo
