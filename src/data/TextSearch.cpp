/*
 * Makes text comparable without case or accents and looks for one folded string in another.
 * foldForSearch() walks the UTF-16 text by code point and appendFolded() adds the folded form of
 * each one. searchMatches() expects a needle that has already been folded, compares bytes directly
 * while the haystack is plain ASCII, and folds the whole haystack otherwise. searchContains()
 * folds its needle itself and then takes the same path, so both entry points give the same
 * answers.
 */
#include "data/TextSearch.h"

namespace murvo {

namespace {

// Appends the compatibility decomposition of `ucs4` without combining marks, case-folded.
// Character by character rather than QString::normalized(): searches fold every row, and
// both sides go through this same function, so they always agree.
void appendFolded(char32_t ucs4, QString& out) {
    if (ucs4 < 0x80) {
        out.append(QChar(ucs4 >= 'A' && ucs4 <= 'Z' ? ucs4 + ('a' - 'A') : ucs4));
        return;
    }
    const auto category = QChar::category(ucs4);
    // This also catches marks produced by the recursion below: "é" decomposes into "e" and U+0301,
    // the "e" is appended and U+0301 ends here.
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) return;
    if (QChar::decompositionTag(ucs4) != QChar::NoDecomposition) {
        const QString parts = QChar::decomposition(ucs4);
        if (!parts.isEmpty()) {
            for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
                char32_t part = it->unicode();
                if (it->isHighSurrogate() && it + 1 != parts.cend() && (it + 1)->isLowSurrogate()) {
                    part = QChar::surrogateToUcs4(*it, *(it + 1));
                    ++it;
                }
                // A part can itself be decomposable or upper case, so each goes through the whole
                // function again until nothing is left to split.
                appendFolded(part, out);
            }
            return;
        }
    }
    // This folding maps one character to one character, so "ß" stays "ß" and a search for "ss"
    // does not find it.
    const char32_t folded = QChar::toCaseFolded(ucs4);
    if (QChar::requiresSurrogates(folded)) {
        out.append(QChar(QChar::highSurrogate(folded)));
        out.append(QChar(QChar::lowSurrogate(folded)));
    } else {
        out.append(QChar(static_cast<char16_t>(folded)));
    }
}

}  // namespace

QString foldForSearch(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ucs4 = text[i].unicode();
        // A surrogate without its partner is passed on alone as a single unit, so malformed text
        // is still folded to the end.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        appendFolded(ucs4, out);
    }
    return out;
}

namespace {

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

}  // namespace

bool searchMatches(QByteArrayView haystack, const QString& foldedNeedle) {
    // A needle made only of combining marks folds to nothing and so also matches every text.
    if (foldedNeedle.isEmpty()) return true;
    // Most history text is either plain ASCII or CJK; the ASCII case needs no Unicode work.
    if (isAscii(haystack)) {
        bool needleAscii = true;
        for (QChar c : foldedNeedle) needleAscii = needleAscii && c.unicode() < 0x80;
        // ASCII text folds to ASCII, so a needle that still holds another character after folding
        // cannot occur in it.
        if (!needleAscii) return false;
        const qsizetype n = foldedNeedle.size();
        if (n > haystack.size()) return false;
        // The last start is size - n: with 5 bytes and a needle of 3, i runs from 0 to 2 and
        // haystack[i + j] stays in range.
        for (qsizetype i = 0; i + n <= haystack.size(); ++i) {
            qsizetype j = 0;
            while (j < n && asciiLower(haystack[i + j]) == static_cast<char>(foldedNeedle[j].unicode())) ++j;
            if (j == n) return true;
        }
        return false;
    }
    return foldForSearch(QString::fromUtf8(haystack)).contains(foldedNeedle);
}

bool searchContains(const QString& text, const QString& needle) {
    return searchMatches(QByteArrayView(text.toUtf8()), foldForSearch(needle));
}

}  // namespace murvo
