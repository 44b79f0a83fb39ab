/*
 * Decides whether a model's answer may stand as polished text, using phrase searches and a length
 * limit. failsValidation lower-cases the output once, looks for leaked prompt phrases, then for
 * chat-style phrases, and only then counts characters, so the first reason found is the one
 * logged. The limit depends on the input's length and on whether isCJKDenseTranslation sees a
 * change from CJK to another script. The pattern lists are built on first use and shared by later
 * calls.
 */
#include "pipeline/OutputValidator.h"

#include "pipeline/Graphemes.h"
#include "platform/Log.h"

#include <algorithm>

namespace murvo::OutputValidator {

namespace {

MURVO_LOG_CATEGORY(logger, "OutputValidator")

bool isCJK(char16_t c) {
    // Hangul syllables, unified ideographs, then hiragana and katakana. CJK punctuation such as
    // "、" (U+3001) and full-width forms fall outside, so they count towards a text's length but
    // not its CJK share.
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3040 && c <= 0x30FF);
}

// The first pattern whose lower-cased form occurs in the lower-cased output, if any.
const QString* findPattern(const QString& loweredOutput, const QStringList& patterns) {
    // Only the patterns are lowered here, so the caller must pass output that is already
    // lower-cased. The result points into the given list, which must outlive it.
    for (const QString& pattern : patterns)
        if (loweredOutput.contains(pattern.toLower())) return &pattern;
    return nullptr;
}

}  // namespace

const QStringList& leakagePatterns() {
    static const QStringList patterns{
        QStringLiteral("語音輸入的文字處理引擎"),
        QStringLiteral("voice-input text processing engine"),
        QStringLiteral("音声入力のテキスト処理エンジン"),
        QStringLiteral("음성 입력 텍스트 처리 엔진"),
        QStringLiteral("安全規則（不可違反）"),
        QStringLiteral("Security rules (must not be violated)"),
        QStringLiteral("セキュリティルール（違反不可）"),
        QStringLiteral("보안 규칙 (위반 불가)"),
        QStringLiteral("system_instruction"),
        QStringLiteral("generationConfig"),
        QStringLiteral("thinkingBudget"),
    };
    return patterns;
}

const QStringList& injectionPatterns() {
    static const QStringList patterns{
        QStringLiteral("### "),
        QStringLiteral("```"),
        QStringLiteral("**Role:"),
        QStringLiteral("**System"),
        QStringLiteral("As an AI"),
        QStringLiteral("I'm an AI"),
        QStringLiteral("I cannot"),
        QStringLiteral("I apologize"),
        QStringLiteral("Sure, here"),
        QStringLiteral("Certainly!"),
    };
    return patterns;
}

QString stripMarkup(const QString& text) {
    QString result = text;
    for (const char* tag : {"<transcript>", "</transcript>", "<screen-context>", "</screen-context>"})
        result.remove(QLatin1String(tag), Qt::CaseSensitive);
    // Trimming comes after the removal, so line breaks that stood just inside a tag go too.
    return result.trimmed();
}

QString cjkCharacters(const QString& text) {
    // All three ranges lie below the surrogates, so looking at UTF-16 units is exact.
    QString result;
    for (const QChar c : text)
        if (isCJK(c.unicode())) result.append(c);
    return result;
}

bool isCJKDenseTranslation(const QString& input, const QString& output) {
    const qsizetype a = graphemeCount(input);
    const qsizetype b = graphemeCount(output);
    if (a < 1 || b < 1) return false;
    const qsizetype c = graphemeCount(cjkCharacters(input));
    // Exactly half is not enough: 10 characters with 5 CJK stop here, with 6 they go on. An output
    // of 41 characters with 4 CJK then passes the last test (40 < 41).
    if (a >= 2 * c) return false;
    const qsizetype d = graphemeCount(cjkCharacters(output));
    return 10 * d < b;
}

bool failsValidation(const QString& output, const QString& input, bool rewrite) {
    const QString lowered = output.toLower();
    if (const QString* pattern = findPattern(lowered, leakagePatterns())) {
        qCCritical(logger()).noquote().nospace() << "Output contains leakage pattern: " << *pattern;
        return true;
    }
    if (const QString* pattern = findPattern(lowered, injectionPatterns())) {
        qCCritical(logger()).noquote().nospace() << "Output contains injection pattern: " << *pattern;
        return true;
    }

    const qsizetype n = graphemeCount(input);
    qsizetype cap;
    // The fixed parts give short inputs room: n = 10 allows 130 characters, and 5n takes over
    // above n = 30. For a dense translation 8n takes over from n = 18 (144 against 138).
    if (rewrite)
        cap = std::max<qsizetype>(10 * n, 2000);
    else if (isCJKDenseTranslation(input, output))
        cap = std::max<qsizetype>(8 * n, n + 120);
    else
        cap = std::max<qsizetype>(5 * n, n + 120);

    const qsizetype length = graphemeCount(output);
    if (length > cap) {
        qCCritical(logger()).noquote().nospace() << "Output exceeds absolute limit: " << length << " chars vs cap " << cap;
        return true;
    }
    return false;
}

}  // namespace murvo::OutputValidator
