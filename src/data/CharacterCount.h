#pragma once

#include <QString>

namespace murvo {

// The number of user-perceived characters (extended grapheme clusters) of `text`: a CJK
// ideograph, a letter with combining marks, an emoji with a skin-tone modifier and an
// emoji joined with zero-width joiners each count 1.
qint64 countCharacters(const QString& text);

}  // namespace murvo
