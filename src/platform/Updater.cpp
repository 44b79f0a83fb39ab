/*
 * Orders version texts by walking both in step, comparing digit runs by value and other characters
 * by code.
 */
#include "platform/Updater.h"

namespace murvo {

namespace {

// The digit run starting at `i`, without leading zeros; moves `i` past it.
QStringView digitRun(const QString& s, qsizetype& i) {
    const qsizetype start = i;
    while (i < s.size() && s[i].isDigit()) ++i;
    // Keeps the last digit, so "000" becomes "0", not an empty run.
    qsizetype first = start;
    while (first + 1 < i && s[first] == u'0') ++first;
    return QStringView(s).mid(first, i - first);
}

}  // namespace

int compareVersions(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const QStringView x = digitRun(a, i);
            const QStringView y = digitRun(b, j);
            // Without leading zeros the longer run is larger: "10" beats "9". Nothing is
            // converted, so long runs cannot overflow.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace murvo
