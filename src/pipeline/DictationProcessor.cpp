/*
 * Turns a finished recording, or typed text, into pasted text with a history record. A recording
 * is first kept as unfinished, then sent with vocabulary and prompts in one dictate request; once
 * that endpoint has proved missing, jobs transcribe and polish in two requests instead. Both ways,
 * and typed text, meet in applyValidatedOutput, which checks the model's text, and insertAndSave,
 * which waits for the job's turn, pastes and checks whether the text arrived. A job that pastes
 * nothing hands back no outcome. The jobs share the history keeper and the flag for the missing
 * endpoint.
 */
#include "pipeline/DictationProcessor.h"

#include "data/DictationRecord.h"
#include "data/DictionaryTerms.h"
#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "pipeline/DictateRequest.h"
#include "pipeline/Graphemes.h"
#include "pipeline/InsertTargetProbe.h"
#include "pipeline/OutputValidator.h"
#include "pipeline/PolishPrompts.h"
#include "pipeline/PolishService.h"
#include "pipeline/RecordingOrchestrator.h"
#include "pipeline/RequestFailure.h"
#include "pipeline/SpeechLanguage.h"
#include "pipeline/TextInserter.h"
#include "pipeline/TranscriptionService.h"
#include "platform/Job.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "service/MurvoAPIClient.h"
#include "service/RequestBody.h"

#include <QJsonObject>

#include <exception>

namespace murvo {

// Tasks are awaited as named locals (`auto task = f(); co_await task;`): g++ 12
// destroys the task temporary of `co_await f()` twice when f ends inside its awaiter's
// resumption, as these chains do when an accessibility read finishes.

namespace {

MURVO_LOG_CATEGORY(lc, "Orchestrator")
MURVO_LOG_CATEGORY(clientLog, "MurvoAPIClient")
MURVO_LOG_CATEGORY(timingLog, "DictationTiming")

const QString kDiscarded = QStringLiteral("discarded");
// The outcome names are compared exactly. In a plain dictation a name not listed here leads to the
// raw transcript being used.
const QString kRewritten = QStringLiteral("rewritten");
const QString kRewriteFailed = QStringLiteral("rewrite_failed");
const QString kPolished = QStringLiteral("polished");

// Keeps the fraction: 1500 ms gives 1.5.
double inSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

QList<VocabularyGroup> toGroups(const std::vector<CategorizedTerms>& terms) {
    QList<VocabularyGroup> groups;
    groups.reserve(static_cast<qsizetype>(terms.size()));
    for (const auto& t : terms) groups.append(VocabularyGroup{t.category, t.words});
    return groups;
}

bool isDifferentFocus(FocusVerdict verdict) {
    // The verdicts not named here count as the same target, so insertAndSave then asks only
    // whether the paste was read.
    return verdict == FocusVerdict::differentElement || verdict == FocusVerdict::differentWindow ||
           verdict == FocusVerdict::differentApp;
}

// Counts code points, not UTF-16 units: an emoji outside the basic plane counts as 1 where
// QString::size() gives 2.
qint64 scalarCount(const QString& text) { return static_cast<qint64>(text.toUcs4().size()); }

// Null for typed text. The history keeper ignores a null record when failing or discarding, and
// makes a new one when completing.
Ptr<DictationRecord> keptOf(const std::optional<RecordingAudio>& recording) {
    return recording ? recording->kept : nullptr;
}

}  // namespace

// What one dictation job carries from step to step.
struct DictationProcessor::DictateRun {
    RecordingAudio recording;
    // The time points run in order: stop, encodingDone, messagesReady, replyHandled. Their
    // differences become the stages of the timing event. The last two are set only once a dictate
    // request is built.
    MonoTime stop;
    MonoTime encodingDone;
    qint64 encodeCpuMs = 0;
    std::optional<QString> glossary;
    QStringList userWords;
    ModeParams params;
    QString recognitionLanguage;
    // Set only when there is a selection to rewrite; its presence makes handleDictateReply expect
    // a rewrite.
    std::optional<QString> selectedText;
    MonoTime messagesReady;
    MonoTime replyHandled;
};

// The processor and the history keeper must hold the same store, so a store opened later has to
// come in through here. Once a store is set a dictionary is set too, which the vocabulary reads
// rely on when they dereference both.
void DictationProcessor::setModelContext(ModelContext* context) {
    d_.modelContext = context;
    history_.setContext(context);
    // The vocabulary reads the service's dictionary beside the store's words.
    if (!d_.systemDictionary && d_.modelContext) d_.systemDictionary = &RemoteDictionaryManager::shared();
}

// The history keeper and the insert target are built from d_, which therefore has to be
// initialized before them. The insert probe and the clock are dereferenced here and must not be
// null. The history keeper receives the dependencies before the defaults below are filled in and
// sets its own.
DictationProcessor::DictationProcessor(Dependencies d)
    : d_(std::move(d)),
      history_({d_.modelContext, d_.defaults, d_.clock, d_.notifications, d_.userEmail, d_.localization}),
      insertTarget_(*d_.insertProbe, *d_.clock) {
    if (!d_.notifications) d_.notifications = &NotificationCenter::defaultCenter();
    setModelContext(d_.modelContext);
    if (!d_.wordUsageCounts) d_.wordUsageCounts = [] { return QHash<QString, qint64>(); };
    if (!d_.userEmail) d_.userEmail = [] { return std::optional<QString>(); };
    if (!d_.micIsBluetooth) d_.micIsBluetooth = [] { return false; };
    if (!d_.localization) d_.localization = uiLocalizationBundle;
}

// The localization is asked for at each call, so the text follows the bundle in use at that
// moment.
QString DictationProcessor::text(const char* sourceText) const { return d_.localization().text(sourceText); }

// ---------------------------------------------------------------------------------------------
// Mode parameters

QCoro::Task<ModeParams> DictationProcessor::makeModeParams(DictationFlowPtr flow) {
    // Without a store the vocabulary stays empty; the language and the mode's wishes are still
    // filled in.
    ModeParams params;
    if (d_.modelContext) {
        params.categorizedHints = toGroups(co_await DictionaryTerms::categorizedTerms(*d_.modelContext, *d_.systemDictionary));
    }
    // Read after the wait: a manual pick or the browser address may have changed the mode.
    const auto& mode = flow->resolvedMode;
    // The mode's language wins over the setting, but an empty code counts as no choice and falls
    // back to the setting.
    if (mode && mode->mode.languageCode && !mode->mode.languageCode->isEmpty()) {
        params.localeCode = *mode->mode.languageCode;
    } else {
        params.localeCode = readSpeechLanguage(*d_.defaults);
    }
    if (mode) {
        params.outputLanguage = mode->mode.outputLanguage;
        params.customInstructions = mode->mode.customInstructions;
    }
    co_return params;
}

// ---------------------------------------------------------------------------------------------
// The dictate request

QCoro::Task<void> DictationProcessor::processRecording(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                                       RecordingJobInput input, CancellationToken token) {
    // Waits for the encoding, keeps the audio in the history, gathers vocabulary and mode, then
    // sends one dictate request or takes the separate way. Nothing is kept for a recording that
    // failed to encode or held no speech, since both return before the record is made.
    Clock& clock = *d_.clock;
    const AudioEncodeOutcome encoded = co_await input.encoding;
    DictateRun run;
    run.stop = input.stopMonoTime;
    run.encodingDone = clock.monotonicNow();
    // The measured call time is used when there is one, rounded to whole milliseconds, so 12.6 ms
    // becomes 13. Otherwise the time from the stop to the finished encoding stands in for it.
    run.encodeCpuMs = input.encodeCallTime && *input.encodeCallTime
                          ? std::llround(std::chrono::duration<double, std::milli>(**input.encodeCallTime).count())
                          : DictationTelemetry::millisecondsBetween(run.stop, run.encodingDone);
    run.recording.durationSeconds = inSeconds(input.duration);
    qCInfo(lc()) << "Recording stopped, processing...";

    switch (encoded.kind) {
    case AudioEncodeOutcome::Kind::encodingFailed:
        qCCritical(lc()) << "Failed to encode audio data";
        sendNoOutput(NoOutputReason::error, std::nullopt, std::nullopt, run.recording.durationSeconds,
                     QStringLiteral("encode"));
        co_return;
    case AudioEncodeOutcome::Kind::noSpeech:
        qCInfo(lc()) << "VAD detected no speech, discarding";
        sendNoOutput(NoOutputReason::appNoSpeech, encoded.captureLevels, std::nullopt, run.recording.durationSeconds,
                     std::nullopt);
        orchestrator.deferNotice(JobNotice::noSpeech(), token);
        co_return;
    case AudioEncodeOutcome::Kind::success:
        break;
    }
    run.recording.audio = encoded.result;
    // Must come before the first request, and before the waits for the vocabulary, so the words
    // are already stored if a later step fails.
    run.recording.kept = history_.keepUnfinished(*flow, run.recording);

    if (d_.modelContext) {
        run.glossary = co_await DictionaryTerms::glossaryText(*d_.modelContext, *d_.systemDictionary);
        run.userWords = DictionaryTerms::rankedUserWords(*d_.modelContext, d_.wordUsageCounts());
    }
    auto task1 = makeModeParams(flow);
    run.params = co_await task1;
    // Recognition gets only the language prefix, such as zh, while the prompts keep the full code,
    // such as zh-TW.
    run.recognitionLanguage = PolishPrompts::languagePrefix(SpeechLanguage::lookup(run.params.localeCode).localeCode);

    if (flow->resolvedMode) {
        const QString instructions = run.params.customInstructions.value_or(QString());
        qCInfo(lc()).noquote() << QStringLiteral("Mode params — name: %1 | locale: %2 | sttLang: %3 | instructions: [%4 chars]")
                                      .arg(flow->resolvedMode->mode.name, run.params.localeCode, run.recognitionLanguage)
                                      .arg(graphemeCount(instructions))
                               << redacted(graphemePrefix(instructions, 80));
    } else {
        qCInfo(lc()).noquote() << QStringLiteral("Mode params — no mode resolved | locale: %1 | sttLang: %2")
                                      .arg(run.params.localeCode, run.recognitionLanguage);
    }

    // Tested only here because both ways need the glossary, the words and the mode parameters
    // gathered above.
    if (dictateUnavailable_) {
        auto task2 = transcribeThenPolish(orchestrator, flow, run, token);
        co_await task2;
        co_return;
    }

    const TargetSelection selection = flow->selection;
    // No request is sent: pasting the spoken instruction would replace the selected text, so the
    // job ends with the same reason in the notice and in the history.
    if (selection.kind == TargetSelection::Kind::tooLong) {
        orchestrator.keepNotice(JobNotice::error(text("選取文字超過 1000 字，無法改寫")));
        history_.fail(run.recording.kept, text("選取文字超過 1000 字，無法改寫"));
        co_return;
    }
    if (selection.kind == TargetSelection::Kind::text) run.selectedText = selection.text;

    DictateRequest request;
    request.audio = run.recording.audio.sttData;
    request.language = run.recognitionLanguage;
    request.userWords = run.userWords;
    request.polishLanguage = run.params.localeCode;
    // Copied once, so the flag and the prompt built from it agree even if the flow's context is
    // filled in later.
    const std::optional<QString> screenContext = flow->screenContext;
    request.hasScreenContext = screenContext.has_value();
    const QString rules = PolishPrompts::rulesPrompt(run.params.localeCode);
    request.messagesFull = PolishService::buildMessages(PolishService::rulesText(run.params.localeCode, run.params.categorizedHints),
                                                        run.params.localeCode, run.params.outputLanguage, screenContext,
                                                        run.params.customInstructions);
    // The minimal list leaves out the vocabulary and the screen context. When neither exists there
    // is nothing to leave out, and no second list is sent.
    if (screenContext || !run.params.categorizedHints.isEmpty()) {
        request.messagesMinimal = PolishService::buildMessages(rules, run.params.localeCode, run.params.outputLanguage,
                                                               std::nullopt, run.params.customInstructions);
    }
    request.selection = run.selectedText;
    // Ends the preparation stage and starts the round trip; sendDictate's build time therefore
    // counts into the round trip.
    run.messagesReady = clock.monotonicNow();
    // The same 20 characters that isPromptEcho compares on the separate way.
    if (run.glossary) request.glossaryPrefix = graphemePrefix(*run.glossary, 20);

    // A handler cannot contain co_await, so the catch only notes the failure and the code below
    // acts on it. After the block either the reply or the failure is set, which is why failure is
    // used unchecked once reply is empty.
    std::optional<DictateResponse> reply;
    std::optional<RequestFailure> failure;
    try {
        auto task3 = sendDictate(request);
        reply = co_await task3;
    } catch (const std::exception& error) {
        failure = RequestFailure::of(error, d_.localization());
    }
    // Taken for a failure as well, before any handling, so the round trip does not include the
    // work on the reply.
    run.replyHandled = clock.monotonicNow();

    if (reply) {
        auto task4 = handleDictateReply(orchestrator, flow, run, std::move(*reply), token);
        co_await task4;
        co_return;
    }
    if (failure->isMissingEndpoint) {
        qCCritical(lc()) << "Server has no /api/v1/dictate (404) — falling back to legacy transcribe+polish for this session";
        // Every later job goes straight to the separate requests. This job continues there with
        // the audio and parameters it already has.
        dictateUnavailable_ = true;
        auto task5 = transcribeThenPolish(orchestrator, flow, run, token);
        co_await task5;
        co_return;
    }
    // The record is settled for a cancelled job too, but only a job that was not cancelled reports
    // an event and shows a notice.
    history_.fail(run.recording.kept, token.isCancelled() ? text("已取消") : failure->description);
    if (token.isCancelled()) co_return;
    qCCritical(lc()).noquote() << "Dictate failed:" << failure->detail;
    sendNoOutput(NoOutputReason::error, run.recording.audio.levels, std::nullopt, run.recording.durationSeconds,
                 QStringLiteral("dictate"));
    orchestrator.keepNotice(JobNotice::error(failure->description));
}

// The fields are taken by reference across the waits, so the caller must keep them alive until
// this task is done, as processRecording does. Exceptions are left to the caller, which turns them
// into a RequestFailure.
QCoro::Task<DictateResponse> DictationProcessor::sendDictate(const DictateRequest& fields) {
    Clock& clock = *d_.clock;
    MurvoAPIClient& client = *d_.client;
    const MonoTime buildStart = clock.monotonicNow();
    const QString boundary = makeMultipartBoundary();
    HttpRequest request = fields.httpRequest(client.url(QString::fromLatin1(DictateRequest::path)), boundary);
    co_await client.applyHeaders(request);
    // Covers building the body and waiting for the headers. It is kept apart so that the timing
    // line can move it from the service's share to the preparation.
    const qint64 buildMs = DictationTelemetry::millisecondsBetween(buildStart, clock.monotonicNow());

    // No token: a cancelled job still hears the answer, so that a 404 still switches paths.
    const HttpResponse response = co_await client.send(std::move(request));
    MurvoAPIClient::validateResponse(response);
    DictateResponse reply = DictateResponse::decode(response.body);
    reply.net = DictationTelemetry::makeNetTiming(buildMs, response);
    qCInfo(clientLog()).noquote() << "Dictate OK:" << reply.outcome << redacted(graphemePrefix(reply.transcript, 50)) << "...";
    co_return reply;
}

// Sorts the reply into discarded, rewritten or plain dictation and passes the text on to
// validation. Only a job that really inserted reaches the timing event and finishFlow at the end.
QCoro::Task<void> DictationProcessor::handleDictateReply(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                                         DictateRun& run, DictateResponse reply, CancellationToken token) {
    if (token.isCancelled()) co_return;
    if (reply.outcome == kDiscarded) {
        qCInfo(lc()).noquote() << QStringLiteral("Dictate discarded (%1)").arg(reply.reason.value_or(QStringLiteral("?")));
        sendNoOutput(NoOutputReason::serverDiscarded, run.recording.audio.levels, reply, run.recording.durationSeconds,
                     std::nullopt);
        // The service found nothing to keep, so the unfinished record goes instead of staying as a
        // failure.
        history_.discard(run.recording.kept);
        orchestrator.deferNotice(JobNotice::noSpeech(), token);
        co_return;
    }

    auto modelOutput = [&reply]() {
        return PolishOutput{reply.text.value_or(QString()), reply.polish ? reply.polish->provider : std::nullopt,
                            reply.polish ? reply.polish->model : std::nullopt};
    };
    // An outcome that claims success without text is handled like a failed one in both branches
    // below.
    const bool hasText = reply.text && !reply.text->isEmpty();

    std::optional<QString> originalSelection;
    std::optional<PolishOutput> polishOutput;
    // With a selection there are four cases: a rewrite with text goes on, a failed or empty
    // rewrite stops, a reply that does not mention the selection stops, and one whose rewrite
    // field is "dictate" falls through as an ordinary dictation.
    if (run.selectedText) {
        if (reply.outcome == kRewritten && hasText) {
            // Setting this marks the job as a rewrite for all later steps: validation compares
            // with the selection, and the target is checked again before the paste.
            originalSelection = run.selectedText;
            polishOutput = modelOutput();
        } else if (reply.outcome == kRewritten || reply.outcome == kRewriteFailed) {
            qCCritical(lc()).noquote() << QStringLiteral("Rewrite failed on server (outcome: %1)").arg(reply.outcome);
            orchestrator.keepNotice(JobNotice::error(text("改寫失敗，原文未變更")));
            history_.fail(run.recording.kept, text("改寫失敗，原文未變更"), reply.transcript);
            // The spoken instruction is not pasted, because it would replace the selection; the
            // transcript is stored with the failed record.
            co_return;
        } else if (reply.rewrite != QStringLiteral("dictate")) {
            qCCritical(lc()).noquote() << QStringLiteral("Server ignored selection (outcome: %1)").arg(reply.outcome);
            orchestrator.keepNotice(JobNotice::error(text("伺服器尚未支援改寫，原文未變更")));
            history_.fail(run.recording.kept, text("伺服器尚未支援改寫，原文未變更"), reply.transcript);
            co_return;
        }
    }
    // Also reached by a job with a selection that the service treated as dictation. Without
    // polished text polishOutput stays empty, and applyValidatedOutput takes the transcript.
    if (!originalSelection) {
        if (reply.outcome == kPolished && hasText) {
            polishOutput = modelOutput();
        } else {
            qCCritical(lc()).noquote() << QStringLiteral("Polish failed on server (outcome: %1), using raw transcript").arg(reply.outcome);
        }
    }

    auto task6 = applyValidatedOutput(
        orchestrator, reply.transcript, polishOutput, flow, run.recording, originalSelection, token);
    const std::optional<ProcessOutcome> outcome = co_await task6;
    // Nothing was pasted, so there is no insertion time to measure against.
    if (!outcome) co_return;

    using DictationTelemetry::millisecondsBetween;
    DictationTiming timing;
    // The stages add up to this total, apart from rounding: encode 40, prep 60, round trip 900 and
    // deliver 150 give 1150 ms. The wait for the turn is a part of deliver, not a further stage.
    timing.stopToInsertMs = millisecondsBetween(run.stop, outcome->insertedAtMono);
    timing.encodeMs = millisecondsBetween(run.stop, run.encodingDone);
    timing.encodeCpuMs = run.encodeCpuMs;
    timing.prepMs = millisecondsBetween(run.encodingDone, run.messagesReady);
    timing.roundTripMs = millisecondsBetween(run.messagesReady, run.replyHandled);
    timing.deliverMs = millisecondsBetween(run.replyHandled, outcome->insertedAtMono);
    timing.turnWaitMs = outcome->turnWaitMs;
    timing.audioSec = DictationTelemetry::roundTo(run.recording.durationSeconds, 1);
    timing.audioBytes = run.recording.audio.sttData.size();
    // The reply is moved away here; everything below reads it through timing.response.
    timing.response = std::move(reply);
    timing.startLatency = flow->startLatency;
    timing.micIsBluetooth = d_.micIsBluetooth();
    timing.levels = run.recording.audio.levels;
    if (run.selectedText) timing.selectionChars = scalarCount(*run.selectedText);
    // The measuring script splits key release → text in the field with this line.
    const qint64 buildMs = timing.response.net ? timing.response.net->buildMs : 0;
    qCInfo(timingLog()).noquote() << QStringLiteral("stopToRequestMs=%1 serviceMs=%2 replyToPasteMs=%3 pastePostedAt=%4 audioSec=%5")
                                         .arg(millisecondsBetween(run.stop, run.messagesReady) + buildMs)
                                         .arg(timing.roundTripMs - buildMs)
                                         .arg(timing.deliverMs)
                                         .arg(outcome->insertedAt.toString(Qt::ISODateWithMs))
                                         .arg(timing.audioSec);
    sendEvent(DictationTelemetry::timingEvent, DictationTelemetry::dictationTimingProperties(timing));
    orchestrator.finishFlow(flow, run.recording.audio.levels, token);
}

// ---------------------------------------------------------------------------------------------
// Separate transcription and polishing

bool DictationProcessor::isPromptEcho(const QString& transcript, const QString& prompt) {
    // Compares at most the first 20 characters of the prompt. An empty prefix would match ordinary
    // transcripts, so the caller first makes sure the glossary has text.
    const bool echo = transcript.startsWith(graphemePrefix(prompt, 20));
    if (echo) qCCritical(lc()) << "STT echoed prompt back (prefix match), discarding";
    return echo;
}

// Strips spaces and punctuation from both ends only: "…好，的。" becomes "好，的". Text made of nothing
// else becomes empty, which is how callers recognize a transcript without words.
QString DictationProcessor::trimmedOfPunctuation(const QString& text) {
    // Working on code points keeps a surrogate pair from being cut in half.
    const QList<uint> scalars = text.toUcs4();
    auto strip = [](uint c) {
        const QChar::Category category = QChar::category(char32_t(c));
        // Relies on Qt listing its punctuation categories next to each other. Symbols such as +
        // lie outside the range and stay.
        return QChar::isSpace(char32_t(c)) || (category >= QChar::Punctuation_Connector && category <= QChar::Punctuation_Other);
    };
    qsizetype begin = 0;
    qsizetype end = scalars.size();
    while (begin < end && strip(scalars[begin])) ++begin;
    while (end > begin && strip(scalars[end - 1])) --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData() + begin), end - begin);
}

// The way for a service without the dictate endpoint: recognition first, then polishing through
// polishTranscript. The run is taken by reference and must live until this task ends. Transcripts
// without speech are sorted out here, between the two requests.
QCoro::Task<void> DictationProcessor::transcribeThenPolish(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                                           const DictateRun& run, CancellationToken token) {
    const Ptr<DictationRecord> kept = run.recording.kept;
    // A job the user cancelled sends nothing more.
    if (token.isCancelled()) {
        history_.fail(kept, text("已取消"));
        co_return;
    }
    // These requests cannot rewrite: pasting the spoken instruction would replace the selection.
    switch (flow->selection.kind) {
    case TargetSelection::Kind::tooLong:
        orchestrator.keepNotice(JobNotice::error(text("選取文字超過 1000 字，無法改寫")));
        history_.fail(kept, text("選取文字超過 1000 字，無法改寫"));
        co_return;
    case TargetSelection::Kind::text:
        qCCritical(lc()) << "Separate requests cannot rewrite — selection left as it was";
        orchestrator.keepNotice(JobNotice::error(text("伺服器尚未支援改寫，原文未變更")));
        history_.fail(kept, text("伺服器尚未支援改寫，原文未變更"));
        co_return;
    case TargetSelection::Kind::none:
        break;
    }

    std::optional<TranscriptionResult> result;
    std::optional<RequestFailure> failure;
    try {
        // The glossary goes along as the recognition prompt, which is why the answer is later
        // checked for an echo of it.
        auto task7 = d_.transcription->transcribe(run.recording.audio.sttData, run.recognitionLanguage, run.glossary,
                                                       run.userWords);
        result = co_await task7;
    } catch (const std::exception& error) {
        failure = RequestFailure::of(error, d_.localization());
    }
    // Checked before the failure, so a cancelled job shows no error notice. A transcript that did
    // arrive is stored with the record.
    if (token.isCancelled()) {
        history_.fail(kept, text("已取消"), result ? result->text : QString());
        co_return;
    }
    if (failure) {
        qCCritical(lc()).noquote() << "Transcription failed:" << failure->detail;
        orchestrator.keepNotice(JobNotice::error(failure->description));
        history_.fail(kept, failure->description);
        co_return;
    }

    // This and the next two checks end alike: the record is removed and the no-speech notice is
    // deferred. They run before polishing, so no second request is spent on an empty result.
    if (result->likelyNoSpeech) {
        qCInfo(lc()) << "STT model detected no speech (likelyNoSpeech=true), discarding";
        history_.discard(kept);
        orchestrator.deferNotice(JobNotice::noSpeech(), token);
        co_return;
    }
    if (trimmedOfPunctuation(result->text).isEmpty()) {
        qCCritical(lc()).noquote() << "No meaningful transcript produced (raw:" << redacted(result->text) << ")";
        history_.discard(kept);
        orchestrator.deferNotice(JobNotice::noSpeech(), token);
        co_return;
    }
    if (run.glossary && !run.glossary->isEmpty() && isPromptEcho(result->text, *run.glossary)) {
        history_.discard(kept);
        orchestrator.deferNotice(JobNotice::noSpeech(), token);
        co_return;
    }
    auto task8 = polishTranscript(orchestrator, result->text, flow, run.params, run.recording,
                                                   flow->screenContext, token);
    const auto outcome = co_await task8;
    if (outcome) qCInfo(lc()) << "Flow complete";
}

// Polishes a transcript or typed text and hands the result to validation. When the request fails,
// the unpolished text is inserted instead, so a polishing error does not cost the user the words.
QCoro::Task<std::optional<ProcessOutcome>> DictationProcessor::polishTranscript(
    RecordingOrchestrator& orchestrator, QString text, DictationFlowPtr flow, ModeParams params,
    std::optional<RecordingAudio> recording, std::optional<QString> screenContext, CancellationToken token) {
    // A few characters give the model nothing to match vocabulary or screen text against.
    const bool bare = graphemeCount(trimmedOfPunctuation(text)) < 4;
    PolishRequest request;
    request.transcript = text;
    request.speechCode = params.localeCode;
    // Example: "OK." trims to 2 characters and goes out without vocabulary and screen text; "好的謝謝"
    // has 4 and keeps both. The custom instructions are sent either way.
    request.vocabulary = bare ? QList<VocabularyGroup>() : params.categorizedHints;
    request.outputCode = params.outputLanguage;
    request.screenContext = bare ? std::nullopt : screenContext;
    request.customInstructions = params.customInstructions;

    std::optional<PolishOutput> output;
    std::optional<RequestFailure> failure;
    try {
        auto task9 = d_.polishing->polish(std::move(request));
        output = co_await task9;
    } catch (const std::exception& error) {
        failure = RequestFailure::of(error, d_.localization());
    }
    // A cancel is not tested here because applyValidatedOutput does so before it inserts.
    if (output) {
        auto applied = applyValidatedOutput(orchestrator, text, output, flow, recording, std::nullopt, token);
        auto outcome = co_await applied;
        co_return outcome;
    }
    if (token.isCancelled()) {
        // The parameter named text hides the member function, hence this->.
        history_.fail(keptOf(recording), this->text("已取消"), text);
        co_return std::nullopt;
    }
    // Only the rate limit is shown to the user; other polishing errors are just logged. Both go on
    // to insert the raw text.
    if (failure->isRateLimited) {
        qCCritical(lc()) << "Rate limited during polish, using raw transcript";
        orchestrator.keepNotice(JobNotice::error(failure->description));
    } else {
        qCCritical(lc()).noquote() << "Polish failed:" << failure->detail << ", using raw transcript";
    }
    // Without a polish output, applyValidatedOutput takes the transcript as the text to insert.
    auto applied = applyValidatedOutput(orchestrator, text, std::nullopt, flow, recording, std::nullopt, token);
    auto outcome = co_await applied;
    co_return outcome;
}

// Typed text joins the recording's way at the polishing step. It has no recording, so no record
// exists until the text is complete; a failed or cancelled input therefore leaves nothing in the
// history.
QCoro::Task<void> DictationProcessor::processTypedText(RecordingOrchestrator& orchestrator, DictationFlowPtr flow,
                                                       QString typed, std::optional<QString> screenContext,
                                                       CancellationToken token) {
    auto task10 = makeModeParams(flow);
    const ModeParams params = co_await task10;
    qCInfo(lc()).noquote() << QStringLiteral("Silent input submit — %1 chars | mode: %2 | locale: %3 | context: %4 chars")
                                  .arg(graphemeCount(typed))
                                  .arg(flow->modeName().value_or(QStringLiteral("none")), params.localeCode)
                                  .arg(screenContext ? graphemeCount(*screenContext) : 0);
    // The orchestrator, which ends the flow, reports its completion.
    auto task11 = polishTranscript(orchestrator, typed, flow, params, std::nullopt, screenContext, token);
    co_await task11;
}

// ---------------------------------------------------------------------------------------------
// Validation, insertion and the history record

QCoro::Task<std::optional<ProcessOutcome>> DictationProcessor::applyValidatedOutput(
    RecordingOrchestrator& orchestrator, QString rawTranscript, std::optional<PolishOutput> polishOutput,
    DictationFlowPtr flow, std::optional<RecordingAudio> recording, std::optional<QString> originalSelection,
    CancellationToken token) {
    // Decides which text is inserted. The order of choice for a dictation is the model's text,
    // then the raw transcript, then nothing. A rewrite has no second choice, because the
    // transcript is an instruction and must not replace the selection.
    const bool isRewrite = originalSelection.has_value();
    // Markup is stripped from the model's text only; a transcript is inserted as it came.
    QString insertText = polishOutput ? OutputValidator::stripMarkup(polishOutput->text) : rawTranscript;
    // Copied before the checks below, so the outcome still carries the model's text and its
    // provider when the inserted text falls back to the transcript.
    const PolishOutput cleaned = polishOutput ? PolishOutput{insertText, polishOutput->provider, polishOutput->model}
                                              : PolishOutput{rawTranscript, std::nullopt, std::nullopt};

    // A rewrite is measured against the selected text it replaces, a dictation against what was
    // said.
    if (OutputValidator::failsValidation(insertText, isRewrite ? *originalSelection : rawTranscript, isRewrite)) {
        if (isRewrite) {
            qCCritical(lc()) << "Rewrite output failed validation — keeping original selection";
            orchestrator.keepNotice(JobNotice::error(text("改寫失敗，原文未變更")));
            history_.fail(keptOf(recording), text("改寫失敗，原文未變更"), rawTranscript);
            co_return std::nullopt;
        }
        qCCritical(lc()) << "Output validation failed — suspected prompt injection, falling back to raw transcript";
        // The transcript may itself be blank, so it still has to pass the check that follows.
        insertText = rawTranscript;
    }
    // Nothing is pasted in place of a selection or at the cursor when there is nothing to say.
    if (insertText.trimmed().isEmpty()) {
        if (isRewrite) {
            qCCritical(lc()) << "Rewrite output empty — keeping original selection";
            orchestrator.keepNotice(JobNotice::error(text("改寫失敗，原文未變更")));
            history_.fail(keptOf(recording), text("改寫失敗，原文未變更"), rawTranscript);
            co_return std::nullopt;
        }
        // Reached when the model answered with blank text although something was said.
        if (!rawTranscript.trimmed().isEmpty()) {
            qCCritical(lc()) << "Polished text empty — using raw transcript";
            insertText = rawTranscript;
        } else {
            qCInfo(lc()) << "Empty result — nothing to insert";
            history_.discard(keptOf(recording));
            orchestrator.deferNotice(JobNotice::noSpeech(), token);
            co_return std::nullopt;
        }
    }
    // The wait for the turn is measured from here.
    const MonoTime validatedAt = d_.clock->monotonicNow();
    // The last check before insertAndSave, which tests the token again after its own waits ahead
    // of the paste.
    if (token.isCancelled()) {
        history_.fail(keptOf(recording), text("已取消"), rawTranscript);
        co_return std::nullopt;
    }
    auto inserting = insertAndSave(orchestrator, insertText, cleaned, validatedAt, rawTranscript, flow, recording,
                                   originalSelection, token);
    auto outcome = co_await inserting;
    co_return outcome;
}

// True only if an application is in front, it has the bundle ID the flow started with, and its
// selection still reads exactly the same. A selection that is gone, too long or different answers
// false, and the caller then offers the text as a copy.
QCoro::Task<bool> DictationProcessor::rewriteTargetUnchanged(QString originalSelection, DictationFlowPtr flow) {
    const std::optional<FrontApplication> front = d_.targetProbe->frontmostApplication();
    if (!front) co_return false;
    if (frontBundleID(front) != flowBundleID(*flow)) co_return false;
    auto task12 = d_.targetProbe->readSelection(front->processId);
    const TargetSelection now = co_await task12;
    co_return now.kind == TargetSelection::Kind::text && now.text == originalSelection;
}

// The order matters: wait for the turn, recheck a rewrite's target, read the field, save the
// record, paste, check the landing, announce the record, press Return. Until the save a cancel
// ends the job as cancelled. After it the record is complete, and a cancel only suppresses the
// notices and the keeping of the text on the clipboard.
QCoro::Task<std::optional<ProcessOutcome>> DictationProcessor::insertAndSave(
    RecordingOrchestrator& orchestrator, QString insertText, PolishOutput cleaned, MonoTime validatedAt,
    QString rawTranscript, DictationFlowPtr flow, std::optional<RecordingAudio> recording,
    std::optional<QString> originalSelection, CancellationToken token) {
    Clock& clock = *d_.clock;
    const bool isRewrite = originalSelection.has_value();

    const Ptr<DictationRecord> kept = keptOf(recording);
    // For use before completeBeforePaste only; later it would mark a completed record as failed.
    auto cancelled = [&] {
        history_.fail(kept, text("已取消"), rawTranscript);
        return std::nullopt;
    };

    // Several jobs can be under way at once. The target is read only after this wait, because an
    // earlier job may still change what is in front.
    auto task13 = orchestrator.waitForTurn(flow, token);
    co_await task13;
    if (token.isCancelled()) co_return cancelled();

    if (isRewrite) {
        auto task14 = rewriteTargetUnchanged(*originalSelection, flow);
        const bool unchanged = co_await task14;
        if (!unchanged) {
            qCInfo(lc()) << "Rewrite target changed before paste — copy fallback";
            orchestrator.keepNotice(JobNotice::copyFallback(insertText));
            // Announced at once, since no paste follows that a page refresh could hold up.
            history_.complete(kept, rawTranscript, insertText, *flow, recording);
            co_return std::nullopt;
        }
        if (token.isCancelled()) co_return cancelled();
    }
    // For a rewrite the measured wait includes the second reading of the selection.
    const MonoTime turnAt = clock.monotonicNow();
    const qint64 turnWaitMs = DictationTelemetry::millisecondsBetween(validatedAt, turnAt);

    // What the focused field held before the paste: text already there must not count as landed.
    const std::optional<FrontApplication> frontBefore = d_.targetProbe->frontmostApplication();
    std::optional<QString> valueBefore;
    // Stays empty when no application is in front.
    if (frontBefore) valueBefore = co_await d_.insertProbe->focusedValue(frontBefore->processId);
    if (token.isCancelled()) co_return cancelled();
    const MonoTime focusReadAt = clock.monotonicNow();

    // Saved before the paste (nothing is lost if the paste goes wrong); the history pages hear of
    // it once the target has taken the text: their refresh (the home page redraws its whole
    // activity grid when a day's level changes) holds the main thread, where the target's
    // clipboard requests are answered.
    history_.completeBeforePaste(kept, rawTranscript, insertText, *flow, recording);
    const MonoTime savedAt = clock.monotonicNow();

    // There is no wait between this check and the call that starts the paste. The record is
    // already saved, so it only has to be announced, and the text is offered through the notice.
    if (orchestrator.state().is(RecordingState::Kind::prompt)) {
        history_.announceSaved();
        qCCritical(lc()) << "Prompt showing at insert time — skipping paste, deferring copy fallback";
        orchestrator.keepNotice(JobNotice::copyFallback(insertText));
        co_return std::nullopt;
    }

    auto task15 = d_.inserter->insertViaClipboard(insertText);
    co_await task15;
    orchestrator.noteInsertion();
    // Read again because the front application can have changed during the paste; the landing
    // check and the Return press use this one.
    const std::optional<FrontApplication> frontApp = d_.targetProbe->frontmostApplication();
    const QDateTime insertedAt = clock.wallNow();
    // Durations use the monotonic time; the wall time is for the log line and for
    // submitAfterInsert.
    const MonoTime insertedAtMono = clock.monotonicNow();
    qCDebug(timingLog()).noquote() << QStringLiteral("Paste path: turn %1 ms, field read %2 ms, record saved %3 ms, clipboard and keys %4 ms")
                                          .arg(DictationTelemetry::millisecondsBetween(validatedAt, turnAt))
                                          .arg(DictationTelemetry::millisecondsBetween(turnAt, focusReadAt))
                                          .arg(DictationTelemetry::millisecondsBetween(focusReadAt, savedAt))
                                          .arg(DictationTelemetry::millisecondsBetween(savedAt, insertedAtMono));

    auto task16 = insertTarget_.resolveInsertTarget(flow, frontApp);
    const FocusVerdict verdict = co_await task16;
    // A field of this program reads the clipboard inside the process, where no read can be
    // seen: whether the text is there is read from the field, as for a target that changed.
    const bool ownField = flow->activeApp && frontApp && flow->activeApp->processId == d_.targetProbe->ownProcessId() &&
                          frontApp->processId == flow->activeApp->processId;
    if (isDifferentFocus(verdict) || ownField) {
        // Taking the restore out of the inserter puts off the old clipboard's return until the
        // landing is known. From here on this block has to hand it back.
        const std::optional<TextInserter::PendingRestore> pending = d_.inserter->takePendingRestore();
        // Each way through the block calls this once. It passes true exactly when a copy notice
        // follows, and false when the text landed or the job was cancelled.
        auto settle = [&](bool keep) {
            if (pending) d_.inserter->restoreAfterHold(*pending, keep);
        };
        if (!token.isCancelled() && frontApp) {
            // The earlier value is of use only if it came from the same process; another
            // application's field says nothing about this one.
            const std::optional<QString> before =
                frontBefore && frontBefore->processId == frontApp->processId ? valueBefore : std::nullopt;
            auto task17 = insertTarget_.checkPasteLanding(insertText, *frontApp, insertedAtMono, before, token);
            const PasteLanding landing = co_await task17;
            // Read once after the wait, so the clipboard and the notice are decided by the same
            // answer.
            const bool cancelled = token.isCancelled();
            switch (landing) {
            case PasteLanding::landed:
                settle(false);
                break;
            case PasteLanding::notLanded:
                settle(!cancelled);
                if (!cancelled)
                    orchestrator.keepNotice(ownField ? JobNotice::copyFallbackNoField(insertText)
                                                     : JobNotice::copyFallback(insertText));
                break;
            case PasteLanding::unreadable:
                settle(!cancelled);
                // In this program's own window that means no field had the focus: the user
                // switched nothing.
                if (!cancelled)
                    orchestrator.keepNotice(ownField ? JobNotice::copyFallbackNoField(insertText)
                                                     : JobNotice::copyFallbackUnsure(insertText));
                break;
            }
        } else {
            // Reached without an application in front or after a cancel, when there is no landing
            // to check.
            const bool cancelled = token.isCancelled();
            settle(!cancelled);
            if (!cancelled) orchestrator.keepNotice(JobNotice::copyFallback(insertText));
        }
    } else {
        // The same target: nothing read the text when no field had the focus, and then it
        // stays on the clipboard with the notice instead of the old clipboard coming back.
        auto settling = d_.inserter->pasteWentUnread();
        const bool unread = co_await settling;
        if (unread && !token.isCancelled()) orchestrator.keepNotice(JobNotice::copyFallbackNoField(insertText));
    }
    // Every way past the paste comes through here, after the landing check, so the refresh does
    // not compete with the target's clipboard reads.
    history_.announceSaved();

    auto task18 = orchestrator.submitAfterInsert(flow, insertText, frontApp, insertedAt, isRewrite, token);
    co_await task18;
    // The insertion times were taken before the landing check and the Return press, so neither
    // counts into the reported delivery time.
    co_return ProcessOutcome{cleaned, insertText, turnWaitMs, insertedAt, insertedAtMono};
}

// ---------------------------------------------------------------------------------------------
// Usage events

void DictationProcessor::sendEvent(const char* name, QVariantMap properties) {
    // The job captures the client pointer and the shared counter rather than the processor, so it
    // does not touch this object later. The client itself has to outlive the reports.
    MurvoAPIClient* client = d_.client;
    const QString event = QString::fromLatin1(name);
    std::shared_ptr<int> inFlight = reportsInFlight_;
    // Counted before the job starts and taken off when the report returns, so the number covers
    // reports still under way.
    ++*inFlight;
    // Nobody waits for it; the client logs its own failures.
    Job<>::start([client, event, inFlight, properties = std::move(properties)](CancellationToken) -> QCoro::Task<void> {
        co_await client->reportEvent(event, QJsonObject::fromVariantMap(properties));
        --*inFlight;
    });
}

// Reports a dictation that produced no text. The levels are missing when encoding failed, the
// reply is given only when the service discarded the audio, and the stage, "encode" or "dictate",
// only for errors.
void DictationProcessor::sendNoOutput(NoOutputReason reason, const std::optional<AudioLevelStats>& levels,
                                      const std::optional<DictateResponse>& response, double audioSeconds,
                                      const std::optional<QString>& errorStage) {
    sendEvent(DictationTelemetry::noOutputEvent,
              DictationTelemetry::dictationNoOutputProperties(reason, levels, response, audioSeconds, d_.micIsBluetooth(),
                                                              errorStage));
}

}  // namespace murvo
