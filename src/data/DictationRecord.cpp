/*
 * Creates history records and keeps the stored character count in step with the polished text. The
 * count is a column of its own, written by the constructor and by setPolishedText(); the raw
 * transcript does not enter into it.
 */
#include "data/DictationRecord.h"

#include "data/CharacterCount.h"
#include "platform/Clock.h"

namespace murvo {

DictationRecord::DictationRecord(QString rawTranscript, QString polishedText, double durationSeconds) {
    timestamp_ = defaultClock().wallNow();
    rawTranscript_ = std::move(rawTranscript);
    polishedText_ = std::move(polishedText);
    durationSeconds_ = durationSeconds;
    // Counts the member, because the parameter has been moved from by now.
    characterCount_ = countCharacters(polishedText_);
}

void DictationRecord::setPolishedText(const QString& text) {
    // Equal text returns early, so the record is not reported as changed.
    if (polishedText_ == text) return;
    polishedText_ = text;
    characterCount_ = countCharacters(text);
    // Comes last, so text and count already agree when the change is reported.
    didChange();
}

Predicate<DictationRecord> DictationRecord::userEmailPredicate(const std::optional<QString>& email) {
    return Key::userEmail == email;
}

const ModelSchema& DictationRecord::schema() {
    // The order of "audioData" and "sttData" matters: the header reads them as external values 0
    // and 1, so swapping the names would swap the two recordings.
    static const ModelSchema schema{
        "DictationRecord",
        {
            makeColumn("timestamp", &DictationRecord::timestamp_),
            makeColumn("rawTranscript", &DictationRecord::rawTranscript_),
            makeColumn("polishedText", &DictationRecord::polishedText_),
            makeColumn("durationSeconds", &DictationRecord::durationSeconds_),
            makeColumn("characterCount", &DictationRecord::characterCount_),
            makeColumn("sourceApp", &DictationRecord::sourceApp_),
            makeColumn("modeName", &DictationRecord::modeName_),
            makeColumn("userEmail", &DictationRecord::userEmail_),
            makeColumn("failureReason", &DictationRecord::failureReason_),
        },
        -1,
        "DictationRecordAudio",
        "record",
        {"audioData", "sttData"},
        {},
        [] { return Ptr<PersistentModel>(new DictationRecord()); },
        0,
    };
    return schema;
}

}  // namespace murvo
