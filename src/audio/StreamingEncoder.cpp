/*
 * Encodes a capture while it is still being recorded, so that little is left to do at the stop.
 * appendSamples() and appendProbabilities() collect the input and track the peak and the speech
 * limits; advance() then encodes the whole frames that are certain to survive the trim. finish()
 * takes in what was missed, checks the live result against the final trim and closes the stream,
 * or hands everything to AudioRecorder::encodeRecording when the two could differ. One gain
 * applies to the whole stream, so a new peak makes encoding begin again from the trim start.
 */
#include "audio/StreamingEncoder.h"

#include "audio/AudioConverter.h"
#include "audio/AudioLevelProcessor.h"
#include "audio/AudioRecorder.h"
#include "audio/OGGOpusEncoder.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(log, "StreamingEncoder")

constexpr qsizetype frameSamples = OGGOpusEncoder::frameSamples;
}  // namespace

StreamingEncoder::StreamingEncoder(double sampleRate, std::uint32_t serial)
    : sampleRate_(sampleRate), serial_(serial != 0 ? serial : OGGOpusEncoder::randomSerial()) {
    // Level frames and Opus frames coincide only at 48 kHz; elsewhere finish() encodes whole.
    if (sampleRate_ != OGGOpusEncoder::sampleRate) exact_ = false;
    // Room for ten seconds before the first reallocation.
    samples_.reserve(size_t(sampleRate * 10));
}

StreamingEncoder::~StreamingEncoder() = default;

void StreamingEncoder::appendSamples(const PcmBuffer& buffer) {
    const qsizetype length = buffer.frameLength();
    const auto channel = buffer.channel(0);
    if (qsizetype(channel.size()) < length) {
        // encodeRecording measures and encodes such a buffer in its own way; leave it to it.
        exact_ = false;
        // Zeros keep later samples at their true positions and let the sample count still match
        // the buffers' total.
        samples_.resize(samples_.size() + size_t(length), 0.0f);
        return;
    }
    // The peak covers the whole capture, including parts that the trim will drop.
    for (float s : channel) peak_ = std::max(peak_, std::fabs(s));
    samples_.insert(samples_.end(), channel.begin(), channel.begin() + length);
}

void StreamingEncoder::appendProbabilities(std::span<const float> probabilities) {
    for (float p : probabilities) {
        // The counter persists between calls, so this is the frame's index in the whole capture
        // and a run may span two calls.
        const qsizetype frame = probabilityCount_++;
        // The same test and run length as the trim.
        run_ = p > AudioRecorder::speechThreshold ? run_ + 1 : 0;
        if (run_ < AudioConverter::speechRunFrames) continue;
        lastSpeechFrame_ = frame;
        if (!trimStart_) {
            // The run began speechRunFrames − 1 frames ago: with a run length of 3, a run
            // completed at frame 12 began at frame 10. Only the first such run sets the start,
            // while each later one moves the last speech frame.
            const qsizetype first = frame - (AudioConverter::speechRunFrames - 1);
            trimStart_ = std::max<qsizetype>(0, first * AudioRecorder::vadFrameSamples - AudioConverter::paddingBeforeSamples);
        }
    }
}

// Scales the peak to 0.95, so a peak of 0.5 gives 1.9. Near silence keeps gain 1, which avoids
// dividing by zero and blowing up noise.
float StreamingEncoder::currentGain() const { return peak_ > 0.001f ? 0.95f / peak_ : 1.0f; }

std::optional<qsizetype> StreamingEncoder::safeEnd() const {
    if (!lastSpeechFrame_) return std::nullopt;
    // Later speech only moves the trim end further; the capture only grows.
    return std::min(qsizetype(samples_.size()),
                    (*lastSpeechFrame_ + 1) * AudioRecorder::vadFrameSamples + AudioConverter::paddingAfterSamples);
}

// Drops all packets and levels so far and starts a new stream with the same serial. With
// encodedFrames_ at 0, encodeWholeFrames() begins again at the trim start.
void StreamingEncoder::restart() {
    if (encodedFrames_ > 0) ++restarts_;
    encoder_ = std::make_unique<OpusFrameEncoder>(AudioRecorder::opusBitrate);
    if (!encoder_->isValid()) encoderFailed_ = true;
    pager_ = std::make_unique<OggOpusPager>(serial_);
    encodedFrames_ = 0;
    levels_.clear();
    encodedGain_ = currentGain();
}

void StreamingEncoder::encodeFrame(const float* frame) {
    scaled_.resize(size_t(frameSamples));
    for (qsizetype i = 0; i < frameSamples; ++i) scaled_[size_t(i)] = frame[i] * encodedGain_;
    QByteArray packet = encoder_->encodeFrame(scaled_.data());
    if (!packet.isEmpty()) pager_->addPacket(std::move(packet));
}

void StreamingEncoder::advance() {
    if (!exact_ || encoderFailed_ || !trimStart_) return;
    const auto end = safeEnd();
    if (!end) return;
    // An exact comparison is enough, because the gain depends on peak_ alone and an unchanged peak
    // gives the identical value.
    if (!encoder_ || currentGain() != encodedGain_) restart();
    if (encoderFailed_) return;
    encodeWholeFrames(*trimStart_, *end);
}

void StreamingEncoder::encodeWholeFrames(qsizetype start, qsizetype end) {
    // Encodes only frames that lie wholly before the end and goes on where the last call stopped.
    // From 1000 to 3000 it takes two frames, ending at 2920, as a third would reach 3880.
    while (start + (encodedFrames_ + 1) * frameSamples <= end) {
        const float* frame = samples_.data() + start + encodedFrames_ * frameSamples;
        // The level statistics' 20 ms frames, summed as AudioLevelProcessor::computeStats sums them.
        double sum = 0.0;
        for (qsizetype i = 0; i < frameSamples; ++i) {
            const double s = frame[i];
            sum += s * s;
        }
        // Measured on the samples before the gain. The small term keeps the logarithm finite: pure
        // silence gives −120 dB.
        levels_.push_back(float(10.0 * std::log10(sum / double(frameSamples) + 1e-12)));
        encodeFrame(frame);
        ++encodedFrames_;
    }
}

AudioEncodeOutcome StreamingEncoder::finish(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                            const std::vector<float>& probabilities) {
    qsizetype total = 0;
    for (const auto& buffer : buffers) total += buffer.frameLength();
    // Whatever the live feed missed.
    qsizetype offset = 0;
    for (const auto& buffer : buffers) {
        const qsizetype length = buffer.frameLength();
        // Buffers that were already fed lie before the end of samples_ and are passed over; those
        // starting at or after it are appended.
        if (offset >= qsizetype(samples_.size())) {
            appendSamples(buffer);
        } else if (offset + length > qsizetype(samples_.size())) {
            exact_ = false;  // a buffer split against what was fed: cannot happen in stream order
        }
        offset += length;
    }
    if (probabilityCount_ < qsizetype(probabilities.size())) {
        appendProbabilities(std::span<const float>(probabilities).subspan(size_t(probabilityCount_)));
    }

    const std::uint32_t serial = serial_;
    const auto reference = [&] {
        // Rounded up to count a partial frame: 2000 samples are 3 frames.
        framesAtFinish_ = (total + frameSamples - 1) / frameSamples;
        return AudioRecorder::encodeRecording(
            buffers, format, probabilities,
            [serial](const std::vector<PcmBuffer>& b, qsizetype s, qsizetype e, std::int32_t rate, float gain) {
                return OGGOpusEncoder::encode(b, s, e, rate, gain, serial);
            });
    };
    // Any of these means that the live stream might differ from a full encode, so the buffers are
    // encoded from scratch.
    if (!exact_ || encoderFailed_ || qsizetype(samples_.size()) != total ||
        probabilityCount_ != qsizetype(probabilities.size()) || format.sampleRate != sampleRate_) {
        return reference();
    }
    const SpeechTrim trim = AudioConverter::trimSilence(probabilities, AudioRecorder::vadFrameSamples, total,
                                                        AudioRecorder::speechThreshold);
    // Nothing to encode without speech, and nothing was streamed without probabilities.
    if (trim.kind != SpeechTrim::Kind::speech) return reference();

    const qsizetype start = trim.start;
    const qsizetype end = trim.end;
    // The frame grid is counted from the start, so no packet made from another start can be kept.
    // Dropping the encoder forces the restart below.
    if (trimStart_ != start) {
        qCWarning(log()).noquote() << "Trim start moved after encoding began; encoding again";
        trimStart_ = start;
        encoder_.reset();
    }
    // The last condition covers a live encode that went past the final end; a packet already in
    // the pager cannot be taken back.
    if (!encoder_ || currentGain() != encodedGain_ || start + encodedFrames_ * frameSamples > end) restart();
    if (encoderFailed_) return reference();

    // Read after a possible restart, so frames that had to be encoded again count as work left at
    // the stop.
    const qsizetype before = encodedFrames_;
    encodeWholeFrames(start, end);
    const qsizetype tail = end - (start + encodedFrames_ * frameSamples);
    if (tail > 0) {
        // The last partial frame, padded with silence; it has no level frame.
        std::vector<float> last(size_t(frameSamples), 0.0f);
        std::copy_n(samples_.data() + start + encodedFrames_ * frameSamples, tail, last.begin());
        encodeFrame(last.data());
    }
    framesAtFinish_ = encodedFrames_ - before + (tail > 0 ? 1 : 0);
    QByteArray bytes = pager_->finish();
    pager_.reset();
    encoder_.reset();
    // The swap releases the memory, which clear() would keep reserved.
    std::vector<float>().swap(samples_);
    qCInfo(log()).noquote() << QStringLiteral("Audio encoded while recording — %1 bytes, %2 frames left at the stop, %3 restart(s)")
                                   .arg(bytes.size())
                                   .arg(framesAtFinish_)
                                   .arg(restarts_);
    return AudioEncodeOutcome::success(
        AudioRecordingResult{bytes, bytes, AudioLevelProcessor::statsFromFrameLevels(levels_, peak_)});
}

}  // namespace murvo
