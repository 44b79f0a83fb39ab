#pragma once

#include <QString>
#include <QStringList>

namespace murvo {

// Checks that the model returned the polished text and nothing else: not its instructions,
// not a chat-style answer, not a text grown far beyond what was said. Lengths count
// user-perceived characters. Pure functions, safe from any thread.
namespace OutputValidator {

// Phrases of the system prompts and request configuration; finding one means a leak.
const QStringList& leakagePatterns();

// Openings of chat answers, chat formatting and refusals.
const QStringList& injectionPatterns();

// The text without "<transcript>", "</transcript>", "<screen-context>" and
// "</screen-context>" (exact matches only), trimmed of white space and line breaks.
QString stripMarkup(const QString& text);

// True when `output` must be rejected: it contains a leakage or injection pattern (any
// letter case) or is longer than its cap: for a rewrite max(10n, 2000), for a mostly CJK
// input translated into a CJK-free output max(8n, n + 120), else max(5n, n + 120), with n
// the input's length. Logs one error line naming the reason when it rejects.
bool failsValidation(const QString& output, const QString& input, bool rewrite);

// The characters of `text` in the Hangul syllable, CJK unified ideograph and kana ranges.
QString cjkCharacters(const QString& text);

// True when more than half of the input is CJK and fewer than a tenth of the output is.
bool isCJKDenseTranslation(const QString& input, const QString& output);

}  // namespace OutputValidator

}  // namespace murvo
