/*
 * Turns a dictation request into a chat conversation and sends it through the speech service
 * client. The conversation opens with the system prompt and a turn of rules plus vocabulary,
 * continues with optional screen context, examples, and format or language turns, and ends with
 * the transcript. Most user turns are paired with a prepared assistant reply, so the transcript
 * stands as the one left to answer. Building the messages touches no member state; only polish
 * uses the client, and it returns the client's result unchanged.
 */
#include "pipeline/PolishService.h"

#include "pipeline/PolishPrompts.h"
#include "pipeline/SpeechServiceClient.h"

namespace murvo {

// The client is held by reference and not owned: it must outlive this service and any polish call
// still running.
PolishService::PolishService(SpeechServiceClient& client, QObject* parent) : QObject(parent), client_(client) {}

QString PolishService::rulesText(const QString& speechCode, const PolishVocabulary& vocabulary) {
    const QString rules = PolishPrompts::rulesPrompt(speechCode);
    QString block;
    if (const auto* groups = std::get_if<QList<VocabularyGroup>>(&vocabulary)) {
        // The check matters most for the flat list below, where vocabularyBlock would return a
        // header with no words. With no vocabulary the rules go out alone.
        if (!groups->isEmpty()) block = PolishPrompts::categorizedVocabularyBlock(*groups, speechCode);
    } else if (const auto* words = std::get_if<QStringList>(&vocabulary)) {
        if (!words->isEmpty()) block = PolishPrompts::vocabularyBlock(*words, speechCode);
    }
    if (block.isEmpty()) return rules;
    QString result;
    result.reserve(rules.size() + block.size());
    result += rules;
    result += block;
    return result;
}

PolishMessages PolishService::buildMessages(const QString& rulesText, const QString& speechCode,
                                            const std::optional<QString>& outputCode,
                                            const std::optional<QString>& screenContext,
                                            const std::optional<QString>& customInstructions) {
    // Only the language parts are compared, so "en-US" to "en-GB" is no translation; the output
    // code then changes nothing in the messages.
    const bool translating =
        outputCode.has_value() && PolishPrompts::languagePrefix(*outputCode) != PolishPrompts::languagePrefix(speechCode);

    PolishMessages messages;
    // Room for the longest Chinese same-language case: 1 system, 2 rules, 2 screen context, 14 for
    // seven examples, 4 list turns and 2 for the instructions. It is a size hint, not a limit.
    messages.reserve(25);
    messages.append(PolishMessage::system(translating ? PolishPrompts::translationSystemPrompt(*outputCode, customInstructions)
                                                      : PolishPrompts::systemPrompt(speechCode, customInstructions)));
    messages.append(PolishMessage::user(rulesText));
    messages.append(PolishMessage::assistant(PolishPrompts::rulesAcknowledgement(speechCode)));

    // An empty screen context still says "the screen showed nothing"; only an absent one is left out.
    if (screenContext) {
        messages.append(PolishMessage::user(PolishPrompts::screenContextBlock(*screenContext, speechCode)));
        messages.append(PolishMessage::assistant(PolishPrompts::screenContextAcknowledgement(speechCode)));
    }

    for (const PolishExample& example : PolishPrompts::translationExamples(speechCode, outputCode)) {
        messages.append(PolishMessage::user(example.user));
        messages.append(PolishMessage::assistant(example.assistant));
    }

    const std::optional<QString> instructions = PolishPrompts::trimmedInstructions(customInstructions);
    // Without translation, instructions bring list examples only if they ask for a list, and
    // absent or blank ones bring the format reminder. A translation gets neither, but restates its
    // target in the output language's own texts.
    if (!translating) {
        messages.append(instructions ? PolishPrompts::listFormatExamples(speechCode, *customInstructions)
                                     : PolishPrompts::formatReminder(speechCode));
    } else {
        messages.append(PolishMessage::user(PolishPrompts::outputLanguageBlock(*outputCode)));
        messages.append(PolishMessage::assistant(PolishPrompts::outputLanguageAcknowledgement(*outputCode)));
    }

    if (customInstructions) {
        const QString block = PolishPrompts::customInstructionsBlock(*customInstructions, speechCode);
        // Blank instructions give an empty block; skipping it also skips the acknowledgement,
        // which would otherwise answer nothing.
        if (!block.isEmpty()) {
            messages.append(PolishMessage::user(block));
            messages.append(PolishMessage::assistant(PolishPrompts::customInstructionsAcknowledgement(speechCode)));
        }
    }
    return messages;
}

// A "</transcript>" that occurs in the dictated text is rewritten by embedAsData, so the block
// ends only at the tag added here.
PolishMessage PolishService::transcriptMessage(const QString& transcript) {
    return PolishMessage::user(QStringLiteral("<transcript>") + PolishPrompts::embedAsData(transcript, QStringLiteral("transcript"))
                               + QStringLiteral("</transcript>"));
}

PolishMessages PolishService::polishMessages(const PolishRequest& request) {
    PolishMessages messages = buildMessages(rulesText(request.speechCode, request.vocabulary), request.speechCode,
                                            request.outputCode, request.screenContext, request.customInstructions);
    // Must stay last: the model answers the final user turn, and everything before it is
    // preparation.
    messages.append(transcriptMessage(request.transcript));
    return messages;
}

// The request is taken by value so that it lives in the coroutine while the client call is
// awaited. An empty screen context counts as present here, matching the turn that buildMessages
// adds for it.
QCoro::Task<PolishOutput> PolishService::polish(PolishRequest request) {
    PolishMessages messages = polishMessages(request);
    const bool hasScreenContext = request.screenContext.has_value();
    co_return co_await client_.polish(std::move(messages), request.speechCode, hasScreenContext);
}

}  // namespace murvo
