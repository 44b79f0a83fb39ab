#pragma once

#include "data/VocabularyGroup.h"
#include "pipeline/PolishMessage.h"
#include "pipeline/PromptTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace murvo {

// The texts of the polish conversation: rules, system prompts, vocabulary, screen context,
// output language, custom instructions, the assistant's acknowledgements and the worked
// examples. Codes are speech-language codes such as "zh-TW", "en-GB", "ja" or "es-419";
// every comparison of codes is exact and case-sensitive. Pure functions, safe from any thread.
namespace PolishPrompts {

// The text before the first "-", or the whole code ("zh-TW" → "zh", "" → "").
QString languagePrefix(const QString& code);

// zh, ja and ko by language part; every other code (English included) is `other`.
LanguageFamily family(const QString& code);

// The polishing rules for a speech code: Taiwan for "zh-TW" and other zh codes, Hong Kong for
// "zh-HK", Simplified for "zh-CN", British for "en-GB", Japanese, Korean, else English.
QString rulesPrompt(const QString& speechCode);

// The family's vocabulary header and the words joined with "、" (zh, ja, ko) or ", ".
QString vocabularyBlock(const QStringList& words, const QString& speechCode);

// Empty without groups; the flat block for one uncategorised group; otherwise the family's
// replacement guidelines and one "[category] words" line per group.
QString categorizedVocabularyBlock(const QList<VocabularyGroup>& groups, const QString& speechCode);

// The same-language system prompt; blank instructions count as none. Logs one line, with the
// instructions as a private value.
QString systemPrompt(const QString& speechCode, const std::optional<QString>& customInstructions);

// The system prompt of a conversation that translates into the output code's language.
QString translationSystemPrompt(const QString& outputCode, const std::optional<QString>& customInstructions);

QString rulesAcknowledgement(const QString& speechCode);

// The screen-context turn: the family's opening, the screen text between the tags (its own
// closing tags neutralised, see embedAsData) and the closing tag.
QString screenContextBlock(const QString& screenText, const QString& speechCode);
QString screenContextAcknowledgement(const QString& speechCode);

// The English name of a code's language ("English" for every "en" code, "French (Canada)"),
// or the code itself when it names no known language.
QString outputLanguageName(const QString& code);
QString outputLanguageBlock(const QString& outputCode);
QString outputLanguageAcknowledgement(const QString& outputCode);

// The family's reminder header and the trimmed instructions; empty for blank instructions.
QString customInstructionsBlock(const QString& customInstructions, const QString& speechCode);
QString customInstructionsAcknowledgement(const QString& speechCode);

// Same-language examples of the speech code's family: zh 7, ja 2, ko 2, other 2.
QList<PolishExample> fewShotExamples(const QString& speechCode);

// The translation examples of the pair (speech language part, output language part) when the
// system has them, else the same-language examples of the speech code.
QList<PolishExample> translationExamples(const QString& speechCode, const std::optional<QString>& outputCode);

// Four numbered-list turns when the speech language is Chinese and the instructions ask for
// a list ("條列" / "条列"); none otherwise. Simplified only for "zh-CN".
PolishMessages listFormatExamples(const QString& speechCode, const QString& customInstructions);

// Four turns that drill the list format, for Chinese speech codes only.
PolishMessages formatReminder(const QString& speechCode);

// Outside text (window text, a transcript) embedded between <tag> and </tag> is data: a
// closing tag of that name inside it (any letter case, spaces allowed after "<" and "/") is
// written as "<\/tag" so the text cannot end its own block and pose as instructions.
QString embedAsData(const QString& text, const QString& tag);

// Both ends trimmed of white space and line breaks; absent or blank gives nothing.
std::optional<QString> trimmedInstructions(const std::optional<QString>& customInstructions);

}  // namespace PolishPrompts

}  // namespace murvo
