#pragma once

#include "audio/AudioCaptureHub.h"
#include "audio/AudioEncodeOutcome.h"
#include "audio/AudioFormat.h"
#include "audio/HostTime.h"
#include "audio/PcmBuffer.h"

#include <QFuture>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace murvo {

class NoiseProcessor;

// Records one dictation at a time from the shared input stream: a capture opens at the hotkey
// press with up to 300 ms of audio from before it (the pre-roll), collects the stream's buffers
// and closes when the dictation stops. While it records, a voice detector listens along on a
// worker thread and a second worker trims and encodes what is certain to be kept, so the stop
// leaves only the last frames to encode; the stream's own thread only hands buffers over.
class AudioRecorder final {
public:
    static constexpr double preRollBeforeTriggerMs = 300;

    struct CaptureState {
        // Pre-roll followed by live buffers, in stream order: the buffers the stream delivered.
        std::vector<PcmBuffer> buffers;
        bool isOpen = false;
        HostTime triggerHostTime = 0;       // the hotkey press; 0 when none was given
        HostTime captureEntryHostTime = 0;  // startCapture was entered
        HostTime drainHostTime = 0;         // pre-roll taken and subscription made
        HostTime firstSampleHostTime = 0;   // first sample of the recording; 0 until known
        int preRollMs = 0;
        // The input ended under the open capture: it keeps what it has and takes nothing more.
        bool inputEnded = false;
    };

    // How fast a capture started, in whole milliseconds from the trigger.
    struct StartLatency {
        int headGapMs = 0;     // trigger → first sample; negative when the pre-roll reaches back before it
        int keyToDrainMs = 0;  // trigger → pre-roll taken and subscription made
        int uiPathMs = 0;      // trigger → startCapture entered
        int preRollMs = 0;
        bool coldStart = false;  // no pre-roll
        friend bool operator==(const StartLatency&, const StartLatency&) = default;
    };

    // What a closed capture hands over, for encodeRecording.
    struct CapturedAudio {
        std::vector<PcmBuffer> buffers;
        AudioFormat format;
        std::vector<float> voiceProbabilities;
        // The capture trimmed and encoded as encodeRecording would, finished on the encoding
        // worker; absent when nothing was recorded live.
        std::optional<QFuture<AudioEncodeOutcome>> encoded;
    };

    explicit AudioRecorder(AudioCaptureHub& hub);
    // Drops a subscription still held.
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // Opens a capture (re-opening one already open). `trigger`: host time of the hotkey press
    // that started the dictation; the pre-roll then reaches back 300 ms before it. Without a
    // trigger the whole pre-roll ring is taken. Main thread; may wait up to half a second for
    // the stream to start.
    void startCapture(std::optional<HostTime> trigger = std::nullopt);
    // Closes the capture and hands over its audio; nothing when none is open. Main thread.
    std::optional<CapturedAudio> stopCapture();

    // Latency figures of an open capture whose trigger, drain and first sample are known.
    static std::optional<StartLatency> computeStartLatency(const CaptureState& state);
    // The same for this recorder's capture, read under its lock.
    std::optional<StartLatency> startLatency() const;
    // A copy of the capture state (the buffers are shared, not copied).
    CaptureState captureState() const;
    bool isCapturing() const;

    // Called on the main thread when the input ended under an open capture (its device went
    // away): the owner should stop the capture and use what was recorded.
    void setOnInputEnded(std::function<void()> handler);

    const AudioFormat& processingFormat() const { return processingFormat_; }

    static constexpr float speechThreshold = 0.9f;
    static constexpr int vadFrameSamples = 480;
    static constexpr std::int32_t opusBitrate = 24000;
    static constexpr int fallbackSampleRate = 16000;

    // The Ogg/Opus encoder: buffers, start, end, bitrate, gain → bytes or nothing.
    using OpusEncodeFunction =
        std::function<std::optional<QByteArray>(const std::vector<PcmBuffer>&, qsizetype, qsizetype, std::int32_t, float)>;

    // Trims the capture to its speech (voice probabilities of 480-sample frames above 0.9),
    // measures the kept range, normalises the peak to 0.95 and encodes Ogg/Opus at 24 kbit/s,
    // falling back to a 16 kHz WAV. No probabilities: the whole capture is kept.
    static AudioEncodeOutcome encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                              const std::vector<float>& probabilities);
    // The same with another Opus encoder (tests use it to make Opus fail).
    static AudioEncodeOutcome encodeRecording(const std::vector<PcmBuffer>& buffers, const AudioFormat& format,
                                              const std::vector<float>& probabilities,
                                              const OpusEncodeFunction& opusEncode);

    // Copies scaled so the loudest sample of channel 0 is 0.95; unchanged when the peak is 0.001
    // or less. Every buffer keeps its place: one without float data stays as it is.
    static std::vector<PcmBuffer> normalizeBuffers(const std::vector<PcmBuffer>& buffers);

private:
    struct Core;
    struct LiveCapture;

    std::shared_ptr<Core> core_;
    std::optional<AudioCaptureHub::SubscriberID> subscriberID_;  // main thread only
    AudioCaptureHub& hub_;
    std::shared_ptr<NoiseProcessor> vadProcessor_;
    AudioFormat processingFormat_ = AudioFormat::standard(48000.0, 1);
};

}  // namespace murvo
