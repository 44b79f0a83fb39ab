/*
 * Keeps one history record in step with a dictation job. The record is inserted as unfinished,
 * then completed, failed or removed, and each change is saved at once. Changes to an existing
 * record first check that it is still in a store, since it can be deleted while the job waits. The
 * "dictationRecordSaved" notification goes out only after a successful save, either directly or,
 * for a job about to paste, when announceSaved is called.
 */
#include "pipeline/DictationHistoryKeeper.h"

#include <utility>

#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "pipeline/DictationFlow.h"
#include "pipeline/DictationProcessor.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "Orchestrator")

bool usable(const Ptr<DictationRecord>& record) {
    // A null record, as typed text has, is not usable either, so callers may pass one without
    // checking.
    return record && !record->isDeletedFromStore() && record->modelContext();
}

}  // namespace

// The context may be null, but the clock is dereferenced whenever a record is stamped.
DictationHistoryKeeper::DictationHistoryKeeper(Dependencies d) : d_(std::move(d)) {
    if (!d_.notifications) d_.notifications = &NotificationCenter::defaultCenter();
    if (!d_.userEmail) d_.userEmail = [] { return std::optional<QString>(); };
    if (!d_.localization) d_.localization = uiLocalizationBundle;
}

QString DictationHistoryKeeper::unfinishedReason() const { return d_.localization().text("處理未完成"); }

// Without settings the answer is no.
bool DictationHistoryKeeper::keepsAudio() const { return d_.defaults && readBool(*d_.defaults, keys::saveAudioRecording); }

bool DictationHistoryKeeper::save(const char* what) {
    if (const StoreStatus status = d_.context->save(); !status) {
        // The change stays pending in the context, which tries again at its next save.
        qCWarning(lc()).noquote() << QStringLiteral("Failed to save dictation record (%1): %2")
                                         .arg(QLatin1String(what), status.error().message);
        return false;
    }
    return true;
}

// Returns the record even when the save fails: it is inserted in the context and can still be
// completed later.
Ptr<DictationRecord> DictationHistoryKeeper::keepUnfinished(const DictationFlow& flow, const RecordingAudio& recording) {
    if (!d_.context) return nullptr;
    auto record = std::make_shared<DictationRecord>(QString(), QString(), recording.durationSeconds);
    record->setTimestamp(d_.clock->wallNow());
    // Kept whatever the audio setting says until the job ends: without it a failure would lose
    // the words. A finished job drops it again when the user keeps no audio.
    record->setAudioData(recording.audio.audioData);
    record->setSttData(recording.audio.sttData);
    if (flow.activeApp) record->setSourceApp(flow.activeApp->displayName);
    record->setModeName(flow.modeName());
    record->setUserEmail(d_.userEmail());
    // Set before the save, so a program that ends during the request leaves a record with a
    // reason; saveCompleted clears it.
    record->setFailureReason(unfinishedReason());
    d_.context->insert(record);
    save("unfinished");
    return record;
}

// Fills in the kept record, or builds a new one when there is none or it has left the store.
// Answers whether the save succeeded, which decides if the notification is due.
bool DictationHistoryKeeper::saveCompleted(const Ptr<DictationRecord>& kept, const QString& rawTranscript, const QString& text,
                                           const DictationFlow& flow, const std::optional<RecordingAudio>& recording) {
    if (!d_.context) return false;
    Ptr<DictationRecord> record = usable(kept) ? kept : nullptr;
    // Typed text has no recording and is stored with a duration of 0.
    const double duration = recording ? recording->durationSeconds : 0.0;
    if (record) {
        // Stamped when its text is ready, as a record made at that moment would be.
        record->setTimestamp(d_.clock->wallNow());
        record->setRawTranscript(rawTranscript);
        record->setPolishedText(text);
        record->setFailureReason(std::nullopt);
        // The audio was kept only in case the job failed; with the setting off it goes in the same
        // save that adds the text.
        if (!keepsAudio()) {
            record->setAudioData(std::nullopt);
            record->setSttData(std::nullopt);
        }
    } else {
        record = std::make_shared<DictationRecord>(rawTranscript, text, duration);
        record->setTimestamp(d_.clock->wallNow());
        if (recording && keepsAudio()) {
            record->setAudioData(recording->audio.audioData);
            record->setSttData(recording->audio.sttData);
        }
        if (flow.activeApp) record->setSourceApp(flow.activeApp->displayName);
        record->setModeName(flow.modeName());
        record->setUserEmail(d_.userEmail());
        d_.context->insert(record);
    }
    if (!save("finished")) return false;
    qCInfo(lc()).noquote() << QStringLiteral("Saved dictation record (%1 chars, %2s)")
                                  .arg(record->characterCount())
                                  .arg(QString::number(duration, 'f', 1));
    return true;
}

void DictationHistoryKeeper::complete(const Ptr<DictationRecord>& kept, const QString& rawTranscript, const QString& text,
                                      const DictationFlow& flow, const std::optional<RecordingAudio>& recording) {
    if (saveCompleted(kept, rawTranscript, text, flow, recording)) {
        d_.notifications->post(QString::fromLatin1(notifications::dictationRecordSaved));
    }
}

// Only a successful save sets the flag, so a failed one leaves announceSaved with nothing new to
// post.
void DictationHistoryKeeper::completeBeforePaste(const Ptr<DictationRecord>& kept, const QString& rawTranscript,
                                                 const QString& text, const DictationFlow& flow,
                                                 const std::optional<RecordingAudio>& recording) {
    if (saveCompleted(kept, rawTranscript, text, flow, recording)) announcePending_ = true;
}

// Taking and clearing the flag in one step makes a second call do nothing.
void DictationHistoryKeeper::announceSaved() {
    if (!std::exchange(announcePending_, false)) return;
    d_.notifications->post(QString::fromLatin1(notifications::dictationRecordSaved));
}

void DictationHistoryKeeper::fail(const Ptr<DictationRecord>& record, const QString& reason, const QString& rawTranscript) {
    if (!usable(record)) return;
    record->setFailureReason(reason);
    // An empty transcript leaves the text already in the record alone.
    if (!rawTranscript.isEmpty()) record->setRawTranscript(rawTranscript);
    if (!save("failed")) return;
    d_.notifications->post(QString::fromLatin1(notifications::dictationRecordSaved));
    qCInfo(lc()).noquote() << "Kept the failed dictation in the history with its audio";
}

// Removes the record without a notification.
void DictationHistoryKeeper::discard(const Ptr<DictationRecord>& record) {
    if (!usable(record)) return;
    d_.context->remove(record);
    save("discarded");
}

}  // namespace murvo
