#pragma once

#include "audio/AudioEncodeOutcome.h"
#include "pipeline/DictationFlow.h"
#include "platform/CancellationToken.h"
#include "platform/Job.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace murvo {

class RecordingOrchestrator;

// What a stopped recording hands to its job.
struct RecordingJobInput {
    Job<AudioEncodeOutcome> encoding;  // started when the recording stopped
    Duration duration{};               // from the start of the capture to the stop
    QDateTime stopTime;
    MonoTime stopMonoTime{};           // the same moment on the monotonic clock
    // How long the encoding call itself took, set when the encoding ends.
    std::shared_ptr<std::optional<Duration>> encodeCallTime = std::make_shared<std::optional<Duration>>();
};

// The work of a dictation job after the recording stopped: request, validation, insertion
// and record. It runs beside other jobs; before inserting it awaits
// RecordingOrchestrator::waitForTurn() and checks `token`, then reports the paste with
// RecordingOrchestrator::noteInsertion(). The orchestrator ends the flow when this returns,
// so the work never ends it itself.
class FlowProcessor {
public:
    virtual ~FlowProcessor() = default;
    virtual QCoro::Task<void> processRecording(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                               RecordingJobInput input, CancellationToken token) = 0;

    // The job of a silent input: the typed text takes the road of a transcript after
    // recognition (polish, validation, insertion, record). The orchestrator ends the flow.
    virtual QCoro::Task<void> processTypedText(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                               QString text, std::optional<QString> screenContext,
                                               CancellationToken token) {
        Q_UNUSED(orchestrator) Q_UNUSED(flow) Q_UNUSED(text) Q_UNUSED(screenContext) Q_UNUSED(token)
        co_return;
    }
};

}  // namespace murvo
