/*
 * Counts and cuts text at the grapheme boundaries that Qt's boundary finder reports, stepping from
 * the start of the text.
 */
#include "pipeline/Graphemes.h"

#include <QTextBoundaryFinder>

namespace murvo {

qsizetype graphemeCount(QStringView text) {
    if (text.isEmpty()) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

QString graphemePrefix(const QString& text, qsizetype count) {
    if (count <= 0) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype taken = 0;
    qsizetype end = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1) break;
        // Moves only on a found boundary, so running out of text keeps the whole of it. For "e", a
        // combining accent and "x", a count of 1 ends at 2.
        end = next;
        ++taken;
    }
    return text.left(end);
}

}  // namespace murvo
