/*
 * Supplies the accent and label colours, deriving the weaker forms from them through
 * withOpacity().
 */
#include "ui/kit/ThemeColor.h"

namespace murvo {

const QColor& ThemeColor::accent() {
    // 0.6 of 255 is 153.
    static const QColor color = QColor::fromRgbF(7.0f / 255.0f, 0.6f, 1.0f, 1.0f);
    return color;
}

const QColor& ThemeColor::accentFaint() {
    static const QColor color = withOpacity(accent(), 0.12);
    return color;
}

const QColor& ThemeColor::accentMedium() {
    static const QColor color = withOpacity(accent(), 0.45);
    return color;
}

QColor ThemeColor::primary(bool dark) { return dark ? QColor(Qt::white) : QColor(Qt::black); }

QColor ThemeColor::primaryMuted(bool dark) { return withOpacity(primary(dark), 0.5); }

QColor ThemeColor::primaryFaint(bool dark) { return withOpacity(primary(dark), 0.06); }

// The old alpha is replaced, not multiplied: a colour at 0.5 given 0.5 again stays at 0.5. Opacity
// runs from 0 to 1.
QColor ThemeColor::withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

}  // namespace murvo
