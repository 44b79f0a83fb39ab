/*
 * Counts grapheme clusters by stepping from one boundary to the next; empty text gives 0.
 */
#include "data/CharacterCount.h"

#include <QTextBoundaryFinder>

namespace murvo {

qint64 countCharacters(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

}  // namespace murvo
