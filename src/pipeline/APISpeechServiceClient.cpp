/*
 * Adapts the pipeline's speech interface to the service client by converting arguments and replies
 * between their record types. Both methods are coroutines that await one client call and add no
 * retry or error handling of their own.
 */
#include "pipeline/APISpeechServiceClient.h"

#include "service/MurvoAPIClient.h"

namespace murvo {

APISpeechServiceClient::APISpeechServiceClient(MurvoAPIClient& client) : client_(client) {}

QCoro::Task<TranscriptionResult> APISpeechServiceClient::transcribe(QByteArray audio, QString language,
                                                                    std::optional<QString> prompt, QStringList userWords) {
    // The client takes a std::vector, so the words are copied over in their order.
    std::vector<QString> words(userWords.begin(), userWords.end());
    TranscribeResponse reply =
        co_await client_.transcribe(std::move(audio), std::move(language), std::move(prompt), std::move(words));
    co_return TranscriptionResult{std::move(reply.text), reply.likelyNoSpeech, std::move(reply.provider),
                                  std::move(reply.model)};
}

QCoro::Task<PolishOutput> APISpeechServiceClient::polish(PolishMessages messages, std::optional<QString> language,
                                                         std::optional<bool> hasScreenContext) {
    // Each message becomes a map with exactly two keys, such as role "user" and content "Hi". The
    // turns keep the order of the conversation.
    std::vector<std::map<QString, QString>> turns;
    turns.reserve(static_cast<size_t>(messages.size()));
    for (const PolishMessage& message : messages) {
        turns.push_back({{QStringLiteral("role"), message.role}, {QStringLiteral("content"), message.content}});
    }
    PolishResponse reply = co_await client_.polish(std::move(turns), std::move(language), hasScreenContext);
    co_return PolishOutput{std::move(reply.text), std::move(reply.provider), std::move(reply.model)};
}

}  // namespace murvo
