#pragma once

#include "pipeline/TranscriptionResult.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace murvo {

class SpeechServiceClient;

// Sends recorded audio for recognition. Lives on the main thread and keeps no state between
// calls, so overlapping transcriptions do not disturb each other.
class TranscriptionService : public QObject {
    Q_OBJECT

public:
    explicit TranscriptionService(SpeechServiceClient& client, QObject* parent = nullptr);

    // `language` is a language part ("zh", "en"), derived by the caller; `prompt` the
    // dictionary glossary line. The client's errors reach the caller unchanged.
    QCoro::Task<TranscriptionResult> transcribe(QByteArray audio, QString language, std::optional<QString> prompt,
                                                QStringList userWords);

private:
    SpeechServiceClient& client_;
};

}  // namespace murvo
