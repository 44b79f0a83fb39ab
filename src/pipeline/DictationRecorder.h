#pragma once

#include "audio/AudioEncodeOutcome.h"
#include "audio/AudioFormat.h"
#include "audio/PcmBuffer.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>
#include <QFuture>

#include <optional>
#include <vector>

namespace murvo {

// What one closed capture holds: the buffers in their processing format, the voice
// probability of each detector frame and, when it was encoded while recording, that encoding.
struct CapturedAudio {
    std::vector<PcmBuffer> buffers;
    AudioFormat format;
    std::vector<float> voiceProbabilities;
    std::optional<QFuture<AudioEncodeOutcome>> encoded;
};

// How quickly a capture got going after the key press, in whole milliseconds.
struct CaptureStartLatency {
    qint64 headGapMs = 0;     // trigger to first sample
    qint64 keyToDrainMs = 0;  // trigger to the drain of the pre-roll
    qint64 uiPathMs = 0;      // trigger to entry into the capture
    qint64 preRollMs = 0;
    bool coldStart = false;   // no pre-roll was available

    friend bool operator==(const CaptureStartLatency&, const CaptureStartLatency&) = default;
};

// The per-dictation microphone capture on the shared input stream.
class DictationRecorder {
public:
    virtual ~DictationRecorder() = default;

    // Opens a capture; with a trigger it takes up to 300 ms of pre-roll from before it.
    virtual void startCapture(std::optional<MonoTime> trigger) = 0;
    // Closes the open capture; nothing when none was open.
    virtual std::optional<CapturedAudio> stopCapture() = 0;
    // The open capture's start figures, when all its time stamps are known.
    virtual std::optional<CaptureStartLatency> computeStartLatency() = 0;
    // Trims and encodes a closed capture off the main thread (or waits for the encoding made
    // while it recorded).
    virtual QCoro::Task<AudioEncodeOutcome> encodeRecording(CapturedAudio audio) = 0;
};

}  // namespace murvo
