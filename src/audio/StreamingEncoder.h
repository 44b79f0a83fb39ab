#pragma once

#include "audio/AudioEncodeOutcome.h"
#include "audio/AudioFormat.h"
#include "audio/PcmBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace murvo {

class OggOpusPager;
class OpusFrameEncoder;

// Trims and encodes a capture while it is recorded, so that a stop leaves only the last frames
// to encode. What finish() answers equals AudioRecorder::encodeRecording for the same capture,
// byte for byte: encoding starts at the trim start, which is fixed once the detector hears the
// first sustained speech; it never runs past the earliest end the trim can still take (the last
// sustained speech so far plus the padding), so nothing encoded is ever cut off again; and it uses
// the gain of the loudest sample so far, starting over from the trim start when a louder one
// changes it. Whatever finish() finds disagreeing with the final trim is encoded again whole.
// One thread at a time.
class StreamingEncoder {
public:
    // `serial`: the Ogg stream's serial number; 0 picks a random one.
    explicit StreamingEncoder(double sampleRate, std::uint32_t serial = 0);
    ~StreamingEncoder();
    StreamingEncoder(const StreamingEncoder&) = delete;
    StreamingEncoder& operator=(const StreamingEncoder&) = delete;

    // The next buffer of the capture, in stream order (channel 0 is what is encoded).
    void appendSamples(const PcmBuffer& buffer);
    // The detector's probabilities of the next frames, in stream order.
    void appendProbabilities(std::span<const float> probabilities);
    // Encodes every frame that is certain to be kept as it is.
    void advance();

    // The encoded capture. `buffers` and `probabilities` are the whole capture as encodeRecording
    // would get it; samples not appended yet are appended first.
    AudioEncodeOutcome finish(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                              const std::vector<float>& probabilities);

    qsizetype encodedFrames() const { return encodedFrames_; }
    int restarts() const { return restarts_; }
    // How many frames finish() had left to encode (all of them when it started over).
    qsizetype framesEncodedAtFinish() const { return framesAtFinish_; }

private:
    float currentGain() const;
    void restart();
    void encodeFrame(const float* frame);
    void encodeWholeFrames(qsizetype start, qsizetype end);
    std::optional<qsizetype> safeEnd() const;

    double sampleRate_;
    std::uint32_t serial_;
    std::vector<float> samples_;  // channel 0 of everything appended
    bool exact_ = true;           // false once a buffer without float data came
    float peak_ = 0.0f;

    qsizetype probabilityCount_ = 0;
    int run_ = 0;
    std::optional<qsizetype> trimStart_;
    std::optional<qsizetype> lastSpeechFrame_;

    std::unique_ptr<OpusFrameEncoder> encoder_;
    std::unique_ptr<OggOpusPager> pager_;
    bool encoderFailed_ = false;
    float encodedGain_ = 1.0f;
    qsizetype encodedFrames_ = 0;  // whole frames from the trim start
    std::vector<float> levels_;    // one per encoded frame: the level statistics' frames
    std::vector<float> scaled_;
    int restarts_ = 0;
    qsizetype framesAtFinish_ = 0;
};

}  // namespace murvo
