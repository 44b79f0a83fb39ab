#pragma once

#include "data/DictationRecord.h"
#include "data/UiLocalization.h"

#include <QString>

#include <functional>
#include <optional>

namespace murvo {

class Clock;
class ModelContext;
class NotificationCenter;
class UserDefaults;
class DictationFlow;
struct RecordingAudio;

// The history record of a dictation job, from the moment its audio is ready. The recording is
// the user's words: it is saved, marked unfinished, before any request goes out, so a failed
// request, a bad reply or a program killed while the service works leaves it in the history
// with its audio, ready to be processed again. The job then completes it with its text, marks
// it failed with a reason, or removes it when there was nothing to say. Main thread.
class DictationHistoryKeeper {
public:
    struct Dependencies {
        ModelContext* context = nullptr;  // none: no history is kept
        UserDefaults* defaults = nullptr;
        Clock* clock = nullptr;
        NotificationCenter* notifications = nullptr;
        std::function<std::optional<QString>()> userEmail;
        std::function<LocalizationBundle()> localization;
    };

    explicit DictationHistoryKeeper(Dependencies dependencies);
    void setContext(ModelContext* context) { d_.context = context; }

    // Saves the recording as an unfinished record; none without a store.
    Ptr<DictationRecord> keepUnfinished(const DictationFlow& flow, const RecordingAudio& recording);
    // The job's text: completes `record`, or saves a new record when there is none (a silent
    // input, or a store opened meanwhile). Posts "dictationRecordSaved".
    void complete(const Ptr<DictationRecord>& record, const QString& rawTranscript, const QString& text,
                  const DictationFlow& flow, const std::optional<RecordingAudio>& recording);
    // The same, saved at once, but "dictationRecordSaved" waits for announceSaved(): the pages
    // that follow the history refresh after the paste, not in front of it.
    void completeBeforePaste(const Ptr<DictationRecord>& record, const QString& rawTranscript, const QString& text,
                             const DictationFlow& flow, const std::optional<RecordingAudio>& recording);
    void announceSaved();
    // The job failed: the record keeps its audio and whatever text exists, with the reason.
    void fail(const Ptr<DictationRecord>& record, const QString& reason, const QString& rawTranscript = {});
    // Nothing was said: the record goes.
    void discard(const Ptr<DictationRecord>& record);

    // The reason an unfinished record carries until its job ends.
    QString unfinishedReason() const;

private:
    bool save(const char* what);
    bool keepsAudio() const;
    bool saveCompleted(const Ptr<DictationRecord>& record, const QString& rawTranscript, const QString& text,
                       const DictationFlow& flow, const std::optional<RecordingAudio>& recording);

    Dependencies d_;
    bool announcePending_ = false;
};

}  // namespace murvo
