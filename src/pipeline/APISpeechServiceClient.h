#pragma once

#include "pipeline/SpeechServiceClient.h"

namespace murvo {

class MurvoAPIClient;

// The speech services' requests sent through the program's service client: the records are
// carried over field for field and the client's errors (MurvoAPIError, HttpError,
// DecodingError) reach the caller unchanged. `client` must outlive this object.
class APISpeechServiceClient : public SpeechServiceClient {
public:
    explicit APISpeechServiceClient(MurvoAPIClient& client);

    QCoro::Task<TranscriptionResult> transcribe(QByteArray audio, QString language, std::optional<QString> prompt,
                                                QStringList userWords) override;
    QCoro::Task<PolishOutput> polish(PolishMessages messages, std::optional<QString> language,
                                     std::optional<bool> hasScreenContext) override;

private:
    MurvoAPIClient& client_;
};

}  // namespace murvo
