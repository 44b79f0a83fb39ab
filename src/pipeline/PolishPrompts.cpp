/*
 * Assembles the individual texts of a polish conversation from the tables in PromptTexts. A
 * language code is reduced to a family, which selects the wording, while the rules also
 * distinguish some regions. Texts that speak about the translation target are looked up by the
 * output code and have the language's name filled in; the others follow the speech code. User
 * instructions are trimmed before use, and window text passes through embedAsData before it is
 * placed between tags. Nothing is kept between calls, so the functions can be called in any order;
 * PolishService decides the order of the turns.
 */
#include "pipeline/PolishPrompts.h"

#include "pipeline/Graphemes.h"
#include "platform/Log.h"

#include <QLocale>
#include <QRegularExpression>

namespace murvo::PolishPrompts {

namespace {

MURVO_LOG_CATEGORY(logger, "PolishPrompts")

const PromptTexts& texts() {
    return PromptTexts::shared();
}

// Looks a text up by family, not by full code, so "en-GB" and "fr" read the same entry.
const QString& text(const QString& code, const char* key) {
    return texts().text(family(code), QString::fromLatin1(key));
}

// Texts of the other family that name the output language carry "{N}".
QString withLanguageName(QString text, const QString& outputCode) {
    // Replaces every "{N}" in the text. The name is worked out only when the mark is present; for
    // a code without a known language, the code itself is filled in.
    if (text.contains(QLatin1String("{N}"))) text.replace(QLatin1String("{N}"), outputLanguageName(outputCode));
    return text;
}

QString wordSeparator(LanguageFamily family) {
    return family == LanguageFamily::other ? QStringLiteral(", ") : QStringLiteral("、");
}

QString uncategorisedLabel(LanguageFamily family) {
    switch (family) {
    case LanguageFamily::zh: return QStringLiteral("其他");
    case LanguageFamily::ja: return QStringLiteral("その他");
    case LanguageFamily::ko: return QStringLiteral("기타");
    case LanguageFamily::other: return QStringLiteral("Other");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("Other");
}

// Appends the words with their separator in place; with a large dictionary the block is a
// hundred kilobytes, so it is built in one buffer sized up front.
void appendJoined(QString& out, const QStringList& words, const QString& separator) {
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0) out += separator;
        out += words.at(i);
    }
}

// An upper bound for reserve, as it counts a separator after the last word too: words of 3 and 4
// characters with ", " give 11, while the joined text has 9.
qsizetype joinedSize(const QStringList& words, qsizetype separatorSize) {
    qsizetype size = 0;
    for (const QString& word : words) size += word.size() + separatorSize;
    return size;
}

bool hasCategory(const VocabularyGroup& group) {
    // An empty category names nothing; such words are listed as uncategorised.
    return group.category.has_value() && !group.category->isEmpty();
}

}  // namespace

// Only "-" separates the parts: "zh_TW" comes back whole and therefore lands in the family
// `other`.
QString languagePrefix(const QString& code) {
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    return dash < 0 ? code : code.left(dash);
}

LanguageFamily family(const QString& code) {
    const QString part = languagePrefix(code);
    if (part == QLatin1String("zh")) return LanguageFamily::zh;
    if (part == QLatin1String("ja")) return LanguageFamily::ja;
    if (part == QLatin1String("ko")) return LanguageFamily::ko;
    return LanguageFamily::other;
}

// The exact codes must be tested before the family, because "zh-CN" and "zh-HK" also belong to zh
// and would otherwise get the Taiwan rules. A code with a script part, such as "zh-Hant-HK",
// matches no exact code and takes the family's rules.
QString rulesPrompt(const QString& speechCode) {
    if (speechCode == QLatin1String("zh-TW")) return texts().rules(QStringLiteral("zh-TW"));
    if (speechCode == QLatin1String("zh-HK")) return texts().rules(QStringLiteral("zh-HK"));
    if (speechCode == QLatin1String("zh-CN")) return texts().rules(QStringLiteral("zh-CN"));
    if (speechCode == QLatin1String("en-GB")) return texts().rules(QStringLiteral("en-GB"));
    switch (family(speechCode)) {
    case LanguageFamily::zh: return texts().rules(QStringLiteral("zh-TW"));
    case LanguageFamily::ja: return texts().rules(QStringLiteral("ja"));
    case LanguageFamily::ko: return texts().rules(QStringLiteral("ko"));
    case LanguageFamily::other: break;
    }
    return texts().rules(QStringLiteral("en"));
}

// An empty word list still yields the header, so callers must check for words first, as
// PolishService::rulesText does.
QString vocabularyBlock(const QStringList& words, const QString& speechCode) {
    const QString separator = wordSeparator(family(speechCode));
    const QString& header = text(speechCode, "vocabularyHeader");
    QString result;
    result.reserve(header.size() + joinedSize(words, separator.size()));
    result += header;
    appendJoined(result, words, separator);
    return result;
}

QString categorizedVocabularyBlock(const QList<VocabularyGroup>& groups, const QString& speechCode) {
    if (groups.isEmpty()) return {};
    // A lone group without a category needs no label, so it takes the flat form, without the
    // guidelines. A lone group with a category still gets the labelled form.
    if (groups.size() == 1 && !hasCategory(groups.front())) return vocabularyBlock(groups.front().words, speechCode);

    const LanguageFamily fam = family(speechCode);
    const QString separator = wordSeparator(fam);
    const QString& guidelines = texts().guidelines(fam);
    // The 3 covers the line breaks around the guidelines. For each group, 4 covers "[", "] " and a
    // line break, and 5 is the length of "Other", the longest uncategorised label.
    qsizetype size = guidelines.size() + 3;
    for (const VocabularyGroup& group : groups)
        size += 4 + (hasCategory(group) ? group.category->size() : 5) + joinedSize(group.words, separator.size());

    QString result;
    result.reserve(size);
    result += QStringLiteral("\n\n");
    result += guidelines;
    result += QLatin1Char('\n');
    // With the speech code "en", a group "Names" of A and B and an uncategorised group of C give
    // "[Names] A, B", a line break and "[Other] C". No line break follows the last group.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const VocabularyGroup& group = groups.at(i);
        if (i > 0) result += QLatin1Char('\n');
        result += QLatin1Char('[');
        result += hasCategory(group) ? *group.category : uncategorisedLabel(fam);
        result += QStringLiteral("] ");
        appendJoined(result, group.words, separator);
    }
    return result;
}

// Folds absent and blank into one case, so callers test a single optional and never put a label in
// front of empty instructions.
std::optional<QString> trimmedInstructions(const std::optional<QString>& customInstructions) {
    if (!customInstructions) return std::nullopt;
    QString trimmed = customInstructions->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString systemPrompt(const QString& speechCode, const std::optional<QString>& customInstructions) {
    const std::optional<QString> instructions = trimmedInstructions(customInstructions);
    if (instructions) {
        // The instructions are the user's own words: private in the log.
        qCInfo(logger()).noquote().nospace() << "System prompt: locale: " << speechCode
                                             << " | customInstructions ACTIVE: " << redacted(graphemePrefix(*instructions, 80));
    } else {
        qCInfo(logger()).noquote().nospace() << "System prompt: locale: " << speechCode << " | customInstructions: none";
    }
    // The instructions take the place of the default job text instead of being added to it. The
    // security text closes the prompt in both cases, after the user's words.
    QString result = text(speechCode, "system.header");
    result += instructions ? text(speechCode, "system.label") + *instructions : text(speechCode, "system.job");
    result += text(speechCode, "system.security");
    return result;
}

QString translationSystemPrompt(const QString& outputCode, const std::optional<QString>& customInstructions) {
    // The template texts come from the output code's family: for an output in "en" the prompt is
    // taken from `other`, whatever language was spoken.
    const std::optional<QString> instructions = trimmedInstructions(customInstructions);
    // The language name goes into the template's texts only: "{N}" in the user's own
    // instructions is theirs and stays as written.
    auto templateText = [&](const char* key) { return withLanguageName(text(outputCode, key), outputCode); };
    QString result = templateText("translation.header");
    if (instructions)
        result += templateText("translation.label") + *instructions + templateText("translation.note");
    else
        result += templateText("translation.job");
    result += templateText("translation.security");
    return result;
}

QString rulesAcknowledgement(const QString& speechCode) {
    return text(speechCode, "ack.rules");
}

QString embedAsData(const QString& text, const QString& tag) {
    // Without the tag name there can be no closing tag to rewrite, so ordinary text avoids the
    // cost of building the expression.
    if (!text.contains(tag, Qt::CaseInsensitive)) return text;
    // The lookahead requires the name to end there, so for the tag "transcript" the text
    // "</transcripts>" stays as it is. The match stops before ">", so a closing tag that lacks it
    // is caught too.
    const QRegularExpression closing(QStringLiteral("<\\s*/\\s*(%1)(?![\\w-])").arg(QRegularExpression::escape(tag)),
                                     QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    // The captured name is put back in its own letter case: "< / Transcript>" becomes
    // "<\/Transcript>".
    result.replace(closing, QStringLiteral("<\\/\\1"));
    return result;
}

QString screenContextBlock(const QString& screenText, const QString& speechCode) {
    return text(speechCode, "screenContext.opening") + embedAsData(screenText, QStringLiteral("screen-context"))
           + QStringLiteral("\n</screen-context>");
}

QString screenContextAcknowledgement(const QString& speechCode) {
    return text(speechCode, "ack.screenContext");
}

QString outputLanguageName(const QString& code) {
    if (languagePrefix(code) == QLatin1String("en")) return QStringLiteral("English");
    const QStringList parts = code.split(QLatin1Char('-'));
    const QLocale::Language language = QLocale::codeToLanguage(parts.front());
    // Splitting an empty code still gives one empty part, so front() is valid and the empty code
    // is returned unchanged.
    if (parts.front().isEmpty() || language == QLocale::AnyLanguage || language == QLocale::C) return code;

    QStringList details;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // Four letters mark a script, any other length a territory: "pt-BR" gives "Portuguese
        // (Brazil)". One unknown part makes the whole code the answer, rather than a name with a
        // detail missing.
        if (part.size() == 4) {
            const QLocale::Script script = QLocale::codeToScript(part);
            if (script == QLocale::AnyScript) return code;
            details.append(QLocale::scriptToString(script));
        } else {
            const QLocale::Territory territory = QLocale::codeToTerritory(part);
            if (territory == QLocale::AnyTerritory) return code;
            details.append(QLocale::territoryToString(territory));
        }
    }
    const QString name = QLocale::languageToString(language);
    return details.isEmpty() ? name : name + QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString outputLanguageBlock(const QString& outputCode) {
    return withLanguageName(text(outputCode, "outputLanguage.block"), outputCode);
}

QString outputLanguageAcknowledgement(const QString& outputCode) {
    return withLanguageName(text(outputCode, "ack.outputLanguage"), outputCode);
}

QString customInstructionsBlock(const QString& customInstructions, const QString& speechCode) {
    const QString trimmed = customInstructions.trimmed();
    if (trimmed.isEmpty()) return {};
    return text(speechCode, "customInstructions.header") + trimmed;
}

QString customInstructionsAcknowledgement(const QString& speechCode) {
    return text(speechCode, "ack.customInstructions");
}

QList<PolishExample> fewShotExamples(const QString& speechCode) {
    return texts().examples(PromptTexts::familyKey(family(speechCode)));
}

// Regional variants count as the same language, so "zh-TW" to "zh-CN" uses the same-language
// examples. The key has a direction: "zh>en" and "en>zh" are separate entries, and an empty result
// falls back to the speech code's own examples.
QList<PolishExample> translationExamples(const QString& speechCode, const std::optional<QString>& outputCode) {
    if (!outputCode) return fewShotExamples(speechCode);
    const QString from = languagePrefix(speechCode);
    const QString to = languagePrefix(*outputCode);
    if (from == to) return fewShotExamples(speechCode);
    const QList<PolishExample>& pair = texts().examples(from + QLatin1Char('>') + to);
    return pair.isEmpty() ? fewShotExamples(speechCode) : pair;
}

PolishMessages listFormatExamples(const QString& speechCode, const QString& customInstructions) {
    if (languagePrefix(speechCode) != QLatin1String("zh")) return {};
    // Either spelling of the word triggers the examples whatever the region; the speech code alone
    // picks the script. "zh-TW" with "条列" thus gets the turns that are not Simplified.
    if (!customInstructions.contains(QStringLiteral("條列")) && !customInstructions.contains(QStringLiteral("条列"))) return {};
    return texts().listFormat(speechCode == QLatin1String("zh-CN"));
}

// PolishService uses these turns only when there are no instructions and no translation, so they
// never appear together with listFormatExamples.
PolishMessages formatReminder(const QString& speechCode) {
    if (languagePrefix(speechCode) != QLatin1String("zh")) return {};
    return texts().formatReminder(speechCode == QLatin1String("zh-CN"));
}

}  // namespace murvo::PolishPrompts
