#include "audio/AudioRecorder.h"

#include "audio/AudioConverter.h"
#include "audio/AudioLevelProcessor.h"
#include "audio/OGGOpusEncoder.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {
const QLoggingCategory& log() { return logCategory("AudioRecorder"); }
}  // namespace

AudioEncodeOutcome AudioRecorder::encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                                  const std::vector<float>& probabilities) {
    return encodeRecording(buffers, format, probabilities, &OGGOpusEncoder::encode);
}

AudioEncodeOutcome AudioRecorder::encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                                  const std::vector<float>& probabilities,
                                                  const OpusEncodeFunction& opusEncode) {
    qsizetype total = 0;
    for (const auto& buffer : buffers) total += buffer.frameLength();
    const double seconds = format.sampleRate > 0 ? double(total) / format.sampleRate : 0.0;
    qCInfo(log()).noquote() << QStringLiteral("Encoding: %1 buffers, %2 frames, %3s")
                                   .arg(buffers.size())
                                   .arg(total)
                                   .arg(seconds, 0, 'f', 2);

    const SpeechTrim trim = AudioConverter::trimSilence(probabilities, vadFrameSamples, total, speechThreshold);
    if (trim.kind == SpeechTrim::Kind::noSpeech) {
        qCInfo(log()).noquote() << "VAD: no speech detected, discarding";
        const auto whole = AudioLevelProcessor::computeStats(buffers, 0, total, format.sampleRate);
        return AudioEncodeOutcome::noSpeech(whole.stats);
    }
    qsizetype start = 0;
    qsizetype end = total;
    if (trim.kind == SpeechTrim::Kind::fullRange) {
        qCInfo(log()).noquote() << "VAD: no data available, using full range";
    } else {
        start = trim.start;
        end = trim.end;
    }

    const auto measured = AudioLevelProcessor::computeStats(buffers, start, end, format.sampleRate);
    const float gain = measured.peak > 0.001f ? 0.95f / measured.peak : 1.0f;

    std::optional<QByteArray> bytes = opusEncode ? opusEncode(buffers, start, end, opusBitrate, gain) : std::nullopt;
    if (!bytes) {
        bytes = AudioConverter::encodeWAV(normalizeBuffers(buffers), format, start, end, fallbackSampleRate);
        if (!bytes) {
            qCCritical(log()).noquote() << "Failed to produce audio data";
            return AudioEncodeOutcome::encodingFailed();
        }
        qCCritical(log()).noquote() << "Opus encoding failed, falling back to WAV";
    }
    qCInfo(log()).noquote() << QStringLiteral("Audio encoded — %1 bytes (OGG/Opus)").arg(bytes->size());
    return AudioEncodeOutcome::success(AudioRecordingResult{*bytes, *bytes, measured.stats});
}

std::vector<PcmBuffer> AudioRecorder::normalizeBuffers(const std::vector<PcmBuffer>& buffers) {
    float peak = 0.0f;
    for (const auto& buffer : buffers) {
        for (float s : buffer.channel(0)) peak = std::max(peak, std::fabs(s));
    }
    if (!(peak > 0.001f)) return buffers;
    const float gain = 0.95f / peak;
    std::vector<PcmBuffer> normalized;
    normalized.reserve(buffers.size());
    for (const auto& buffer : buffers) {
        if (!buffer.hasFloatData()) {
            // Kept in place: dropping it would shift everything after it against the trimmed range.
            normalized.push_back(buffer);
            continue;
        }
        std::vector<std::vector<float>> channels(size_t(std::max(1, buffer.channelCount())));
        for (int c = 0; c < int(channels.size()); ++c) {
            const auto source = buffer.channel(c);
            channels[size_t(c)].assign(source.begin(), source.end());
        }
        // Only channel 0 is scaled: it is the channel every later step reads.
        for (float& s : channels[0]) s *= gain;
        normalized.push_back(PcmBuffer::fromChannels(buffer.format().sampleRate, std::move(channels)));
    }
    return normalized;
}

}  // namespace murvo
