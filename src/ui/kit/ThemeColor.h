#pragma once

#include <QColor>

namespace murvo {

// The named colours of the interface, built around one accent blue. Each is made once and
// shared. The two muted forms depend on the primary (label) colour, which is black in the
// light appearance and white in the dark one.
struct ThemeColor {
    static const QColor& accent();        // (7, 153, 255)
    static const QColor& accentFaint();   // accent at 12 %
    static const QColor& accentMedium();  // accent at 45 %
    static QColor primary(bool dark);
    static QColor primaryMuted(bool dark);  // primary at 50 %
    static QColor primaryFaint(bool dark);  // primary at 6 %

    // `color` with its opacity replaced.
    static QColor withOpacity(QColor color, double opacity);
};

}  // namespace murvo
