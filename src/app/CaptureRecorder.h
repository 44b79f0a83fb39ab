#pragma once

#include "pipeline/DictationRecorder.h"
#include "platform/SerialExecutor.h"

#include <functional>

namespace murvo {

class AudioRecorder;

// The pipeline's dictation capture over the audio side's recorder: key times become host
// ticks, and encoding runs on a worker thread of its own.
class CaptureRecorder final : public DictationRecorder {
public:
    explicit CaptureRecorder(AudioRecorder& recorder);
    ~CaptureRecorder() override;

    void startCapture(std::optional<MonoTime> trigger) override;
    std::optional<CapturedAudio> stopCapture() override;
    std::optional<CaptureStartLatency> computeStartLatency() override;
    QCoro::Task<AudioEncodeOutcome> encodeRecording(CapturedAudio audio) override;

    // A monotonic time on the host tick counter.
    static quint64 hostTicks(MonoTime time);

private:
    AudioRecorder& recorder_;
    SerialExecutor encoder_{QStringLiteral("ai.murvo.dictation-encoder")};
};

}  // namespace murvo
