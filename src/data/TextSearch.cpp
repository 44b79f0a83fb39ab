#include "data/TextSearch.h"

namespace murvo {

QString foldForSearch(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing) continue;
        out.append(c);
    }
    return out.toCaseFolded();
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
    if (foldedNeedle.isEmpty()) return true;
    // Most history text is either plain ASCII or CJK; the ASCII case needs no Unicode work.
    if (isAscii(haystack)) {
        bool needleAscii = true;
        for (QChar c : foldedNeedle) needleAscii = needleAscii && c.unicode() < 0x80;
        if (!needleAscii) return false;
        const qsizetype n = foldedNeedle.size();
        if (n > haystack.size()) return false;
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
