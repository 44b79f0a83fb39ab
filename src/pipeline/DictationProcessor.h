#pragma once

#include "audio/AudioEncodeOutcome.h"
#include "data/UiLocalization.h"
#include "input/FocusVerdict.h"
#include "input/PasteLanding.h"
#include "pipeline/DictationHistoryKeeper.h"
#include "pipeline/DictationTelemetry.h"
#include "pipeline/FlowProcessor.h"
#include "pipeline/InsertTarget.h"
#include "pipeline/ModeParams.h"
#include "pipeline/PolishOutput.h"
#include "pipeline/ProcessOutcome.h"
#include "platform/CancellationToken.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class InsertTargetProbe;
struct DictateRequest;
class ModelContext;
class MurvoAPIClient;
class NotificationCenter;
class PolishService;
class RemoteDictionaryManager;
class TargetAppProbe;
class TextInserter;
class TranscriptionService;
class UserDefaults;

// A recording with its duration, handed to the insertion for the history record.
struct RecordingAudio {
    double durationSeconds = 0;
    AudioRecordingResult audio;
    // The history record kept for it while the job runs (none without a store).
    std::shared_ptr<DictationRecord> kept;
};

// The work of a dictation job: one dictate request that transcribes and polishes the audio
// (or, once the service has said it lacks that endpoint, separate transcription and polish
// requests for the rest of the run), then validation, insertion in start order, the history
// record and the usage events. Also the job of a silent input. Main thread; jobs overlap.
class DictationProcessor : public FlowProcessor {
public:
    struct Dependencies {
        Clock* clock = nullptr;
        UserDefaults* defaults = nullptr;
        MurvoAPIClient* client = nullptr;
        TranscriptionService* transcription = nullptr;
        PolishService* polishing = nullptr;
        TargetAppProbe* targetProbe = nullptr;
        InsertTargetProbe* insertProbe = nullptr;
        TextInserter* inserter = nullptr;
        // The default centre when not set.
        NotificationCenter* notifications = nullptr;
        // Optional: without the model store no vocabulary is sent and no history is kept.
        ModelContext* modelContext = nullptr;
        // The service's dictionary; the shared one when not set.
        RemoteDictionaryManager* systemDictionary = nullptr;
        // How often each dictionary word was used; none counted when not set.
        std::function<QHash<QString, qint64>()> wordUsageCounts;
        // The signed-in user's e-mail, written into each record.
        std::function<std::optional<QString>()> userEmail;
        // Whether the microphone in use is a Bluetooth device (for the usage events).
        std::function<bool()> micIsBluetooth;
        // The bundle that user-visible texts are looked up in; the interface language's when empty.
        std::function<LocalizationBundle()> localization;
    };

    // Every pointer up to `inserter` must be set.
    explicit DictationProcessor(Dependencies dependencies);

    QCoro::Task<void> processRecording(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                       RecordingJobInput input, CancellationToken token) override;
    QCoro::Task<void> processTypedText(RecordingOrchestrator& orchestrator, DictationFlowPtr flow, QString text,
                                       std::optional<QString> screenContext, CancellationToken token) override;

    // The model store's context, once the store is open (vocabulary and history need it).
    void setModelContext(ModelContext* context);

    // Set by the first 404 answer to a dictate request; kept until the program quits.
    bool dictateUnavailable() const { return dictateUnavailable_; }
    // Usage events still being sent; nobody waits for them, but they need the client.
    int reportsInFlight() const { return *reportsInFlight_; }

    // The flow's mode parameters, read after the vocabulary has been gathered.
    QCoro::Task<ModeParams> makeModeParams(DictationFlowPtr flow);

    // Polishes `text` (a transcript, or a silent input's typed text) and inserts the result,
    // or the text itself when polishing fails.
    QCoro::Task<std::optional<ProcessOutcome>> polishTranscript(RecordingOrchestrator& orchestrator, QString text,
                                                               DictationFlowPtr flow, ModeParams params,
                                                               std::optional<RecordingAudio> recording,
                                                               std::optional<QString> screenContext,
                                                               CancellationToken token);

    // Strips and validates the model's text, falls back to the raw transcript (a rewrite gives
    // up instead), then waits for the job's turn, saves the record and pastes.
    QCoro::Task<std::optional<ProcessOutcome>> applyValidatedOutput(RecordingOrchestrator& orchestrator,
                                                                   QString rawTranscript,
                                                                   std::optional<PolishOutput> polishOutput,
                                                                   DictationFlowPtr flow,
                                                                   std::optional<RecordingAudio> recording,
                                                                   std::optional<QString> originalSelection,
                                                                   CancellationToken token);

    // Whether a transcript begins with the first 20 characters of the prompt sent with it.
    static bool isPromptEcho(const QString& transcript, const QString& prompt);
    // The text without white space, line breaks and punctuation at either end.
    static QString trimmedOfPunctuation(const QString& text);

private:
    struct DictateRun;

    QCoro::Task<DictateResponse> sendDictate(const DictateRequest& request);
    QCoro::Task<void> handleDictateReply(RecordingOrchestrator& orchestrator, DictationFlowPtr flow, DictateRun& run,
                                         DictateResponse reply, CancellationToken token);
    QCoro::Task<void> transcribeThenPolish(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                           const DictateRun& run, CancellationToken token);
    QCoro::Task<std::optional<ProcessOutcome>> insertAndSave(RecordingOrchestrator& orchestrator, QString text,
                                                            PolishOutput cleaned, MonoTime validatedAt,
                                                            QString rawTranscript, DictationFlowPtr flow,
                                                            std::optional<RecordingAudio> recording,
                                                            std::optional<QString> originalSelection,
                                                            CancellationToken token);
    QCoro::Task<bool> rewriteTargetUnchanged(QString originalSelection, DictationFlowPtr flow);

    void sendEvent(const char* name, QVariantMap properties);
    void sendNoOutput(NoOutputReason reason, const std::optional<AudioLevelStats>& levels,
                      const std::optional<DictateResponse>& response, double audioSeconds,
                      const std::optional<QString>& errorStage);
    QString text(const char* sourceText) const;

    Dependencies d_;
    DictationHistoryKeeper history_;
    InsertTarget insertTarget_;
    bool dictateUnavailable_ = false;
    std::shared_ptr<int> reportsInFlight_ = std::make_shared<int>(0);
};

}  // namespace murvo
