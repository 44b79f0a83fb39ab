#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace murvo {

// One finished dictation: the history.
class DictationRecord final : public PersistentModel {
public:
    // timestamp = now, characterCount = the character count of polishedText; the optional
    // properties start empty.
    DictationRecord(QString rawTranscript, QString polishedText, double durationSeconds);

    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // Records whose userEmail equals `email` exactly; an empty optional selects the records
    // made while nobody was signed in.
    static Predicate<DictationRecord> userEmailPredicate(const std::optional<QString>& email);

    // Replacing the polished text counts its characters again, so characterCount never
    // disagrees with it.
    const QString& polishedText() const { return polishedText_; }
    void setPolishedText(const QString& text);

    // The encoded audio kept for playback, and the audio as sent for recognition. Kept
    // outside the record's row and read on first use.
    const std::optional<QByteArray>& audioData() const { return externalValue(0); }
    void setAudioData(std::optional<QByteArray> data) { setExternalValue(0, std::move(data)); }
    const std::optional<QByteArray>& sttData() const { return externalValue(1); }
    void setSttData(std::optional<QByteArray> data) { setExternalValue(1, std::move(data)); }

    struct Key;

    MURVO_STORED_PROPERTY(QDateTime, timestamp, setTimestamp);
    MURVO_STORED_PROPERTY(QString, rawTranscript, setRawTranscript);
    MURVO_STORED_PROPERTY(double, durationSeconds, setDurationSeconds);
    MURVO_STORED_PROPERTY(qint64, characterCount, setCharacterCount);
    MURVO_STORED_PROPERTY(std::optional<QString>, sourceApp, setSourceApp);
    MURVO_STORED_PROPERTY(std::optional<QString>, modeName, setModeName);
    MURVO_STORED_PROPERTY(std::optional<QString>, userEmail, setUserEmail);
    // Set while the dictation has no finished text: its processing failed (the reason, in the
    // interface language of that moment) or has not ended. Empty for a finished dictation.
    MURVO_STORED_PROPERTY(std::optional<QString>, failureReason, setFailureReason);

    bool isFailed() const { return failureReason_.has_value(); }

private:
    DictationRecord() = default;
    QString polishedText_;
};

struct DictationRecord::Key {
    static constexpr Field<DictationRecord, QDateTime> timestamp{"timestamp"};
    static constexpr Field<DictationRecord, QString> rawTranscript{"rawTranscript"};
    static constexpr Field<DictationRecord, QString> polishedText{"polishedText"};
    static constexpr Field<DictationRecord, double> durationSeconds{"durationSeconds"};
    static constexpr Field<DictationRecord, qint64> characterCount{"characterCount"};
    static constexpr Field<DictationRecord, std::optional<QString>> sourceApp{"sourceApp"};
    static constexpr Field<DictationRecord, std::optional<QString>> modeName{"modeName"};
    static constexpr Field<DictationRecord, std::optional<QString>> userEmail{"userEmail"};
    static constexpr Field<DictationRecord, std::optional<QString>> failureReason{"failureReason"};
};

}  // namespace murvo
