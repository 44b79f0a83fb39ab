#pragma once

#include "pipeline/PolishMessage.h"
#include "pipeline/PolishOutput.h"
#include "pipeline/TranscriptionResult.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace murvo {

// The two requests of the service client that the speech services make. The program's
// service client fills this in; tests use a fake. Errors are thrown as the client throws them
// and reach the services' callers unchanged.
class SpeechServiceClient {
public:
    virtual ~SpeechServiceClient() = default;

    // Sends encoded audio for recognition in `language` (a language part such as "zh"),
    // with an optional glossary prompt and the user's words.
    virtual QCoro::Task<TranscriptionResult> transcribe(QByteArray audio, QString language,
                                                        std::optional<QString> prompt,
                                                        QStringList userWords) = 0;

    // Sends a conversation for polishing.
    virtual QCoro::Task<PolishOutput> polish(PolishMessages messages, std::optional<QString> language,
                                             std::optional<bool> hasScreenContext) = 0;
};

}  // namespace murvo
