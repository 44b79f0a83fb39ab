#pragma once

#include "data/VocabularyGroup.h"
#include "pipeline/PolishMessage.h"
#include "pipeline/PolishOutput.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace murvo {

class SpeechServiceClient;

// The dictionary vocabulary of a polish: grouped terms (dictation, onboarding practice) or a
// flat word list (re-processing a history record).
using PolishVocabulary = std::variant<QList<VocabularyGroup>, QStringList>;

// One polish of a transcript.
struct PolishRequest {
    QString transcript;
    QString speechCode;                        // the dictation's language code, e.g. "zh-TW"
    PolishVocabulary vocabulary;
    std::optional<QString> outputCode;         // the mode's output language
    std::optional<QString> screenContext;      // window text; absent when not captured
    std::optional<QString> customInstructions; // the mode's instructions
};

// Builds the language-model conversation and sends polish requests. Lives on the main
// thread; keeps no state between calls, so overlapping polishes do not disturb each other.
class PolishService : public QObject {
    Q_OBJECT

public:
    explicit PolishService(SpeechServiceClient& client, QObject* parent = nullptr);

    // The first user turn: the rules for the speech code followed by the vocabulary (the
    // grouped block when there are groups, the flat block when the list is not empty).
    static QString rulesText(const QString& speechCode, const PolishVocabulary& vocabulary);

    // The conversation before the transcript: system prompt, rules and acknowledgement,
    // screen context, examples, list-format drill or reminder, output language, custom
    // instructions. Translates when the output code's language part differs from the speech
    // code's. Never fails; every outside text in it goes through PolishPrompts::embedAsData.
    static PolishMessages buildMessages(const QString& rulesText, const QString& speechCode,
                                        const std::optional<QString>& outputCode,
                                        const std::optional<QString>& screenContext,
                                        const std::optional<QString>& customInstructions);

    // The final user turn that carries a transcript between the transcript tags.
    static PolishMessage transcriptMessage(const QString& transcript);

    // The whole conversation of a polish request: buildMessages of the composed rules text,
    // then the transcript turn.
    static PolishMessages polishMessages(const PolishRequest& request);

    // Sends the conversation with the speech code as language and the screen-context flag set
    // exactly when a screen context is passed. The client's errors reach the caller unchanged.
    QCoro::Task<PolishOutput> polish(PolishRequest request);

private:
    SpeechServiceClient& client_;
};

}  // namespace murvo
