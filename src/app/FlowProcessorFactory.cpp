/*
 * Supplies a processor that waits for a recording's encoding, logs the outcome and ends. The
 * factory does not read its context, so the pointers in it may still be null.
 */
#include "app/FlowProcessorFactory.h"

#include "platform/Log.h"

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "Orchestrator")

// Waits for the recording's encoding and reports what it gave; nothing is sent or inserted.
class EncodingOnlyProcessor final : public FlowProcessor {
public:
    // The input and the token are taken by value, so they live in the coroutine's frame across the
    // co_await.
    QCoro::Task<void> processRecording(RecordingOrchestrator&, DictationFlowPtr flow, RecordingJobInput input,
                                       CancellationToken token) override {
        const quint64 id = flow ? flow->id : 0;
        const AudioEncodeOutcome outcome = co_await input.encoding;
        // The token is read only once the encoding has ended: cancelling does not shorten the
        // wait, and a cancelled dictation logs that alone, whatever its outcome.
        if (token.isCancelled()) {
            qCInfo(lc()) << "Dictation" << id << "cancelled after encoding";
            co_return;
        }
        switch (outcome.kind) {
        case AudioEncodeOutcome::Kind::success:
            qCInfo(lc()).noquote() << QStringLiteral("Dictation %1 encoded: %2 bytes; no processor to send it to")
                                          .arg(id)
                                          .arg(outcome.result.sttData.size());
            break;
        case AudioEncodeOutcome::Kind::noSpeech:
            qCInfo(lc()) << "Dictation" << id << "encoded: no speech";
            break;
        case AudioEncodeOutcome::Kind::encodingFailed:
            qCWarning(lc()) << "Dictation" << id << "could not be encoded";
            break;
        }
    }
};

}  // namespace

std::unique_ptr<FlowProcessor> makeFlowProcessor(const FlowProcessorContext&) {
    return std::make_unique<EncodingOnlyProcessor>();
}

}  // namespace murvo
