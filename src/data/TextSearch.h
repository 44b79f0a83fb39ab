#pragma once

#include <QByteArrayView>
#include <QString>

namespace murvo {

// Text search as the history and dictionary pages expect it: case- and diacritic-insensitive
// ("Cafe" finds "café", "ab" finds "AB"). Folding decomposes, drops combining marks and
// case-folds.
QString foldForSearch(const QString& text);

// Whether UTF-8 `haystack` contains `foldedNeedle` (already folded with foldForSearch).
// An empty needle matches every text.
bool searchMatches(QByteArrayView haystack, const QString& foldedNeedle);

// Convenience for in-memory filtering with the same rules.
bool searchContains(const QString& text, const QString& needle);

}  // namespace murvo
