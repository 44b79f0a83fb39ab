#pragma once

#include <QString>
#include <QStringView>

namespace murvo {

// Lengths as a reader sees them: extended grapheme clusters, so an emoji with modifiers or a
// letter with combining marks counts once and a cut never splits a character.
qsizetype graphemeCount(QStringView text);

// The first `count` grapheme clusters of `text` (all of it when shorter).
QString graphemePrefix(const QString& text, qsizetype count);

}  // namespace murvo
