/*
 * Forwards each transcription to the service client and hands its result back through the
 * coroutine.
 */
#include "pipeline/TranscriptionService.h"

#include "pipeline/SpeechServiceClient.h"

namespace murvo {

TranscriptionService::TranscriptionService(SpeechServiceClient& client, QObject* parent)
    : QObject(parent), client_(client) {}

QCoro::Task<TranscriptionResult> TranscriptionService::transcribe(QByteArray audio, QString language,
                                                                  std::optional<QString> prompt, QStringList userWords) {
    // The client is held by reference, so it must outlive every transcription still in progress.
    co_return co_await client_.transcribe(std::move(audio), std::move(language), std::move(prompt), std::move(userWords));
}

}  // namespace murvo
