/*
 * Works out the colours, corner radii and key cap measures of the interface from a few plain
 * inputs such as the appearance flag. Nothing is kept between calls, so a caller asks again when
 * an input changes. Colours are either fixed RGB values or a base colour at some opacity, which
 * lets the background show through. The key cap look and the key cap size are worked out apart and
 * have to agree.
 */
#include "ui/kit/KitStyle.h"

#include "ui/kit/ThemeColor.h"

namespace murvo {

namespace {
QColor rgb255(int r, int g, int b) { return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }
QColor white(double opacity) { return ThemeColor::withOpacity(Qt::white, opacity); }
QColor black(double opacity) { return ThemeColor::withOpacity(Qt::black, opacity); }
}  // namespace

QColor KitStyle::pageBackground(bool dark) { return dark ? rgb255(28, 28, 30) : rgb255(243, 243, 245); }

QColor KitStyle::sidebarBackground(bool dark) { return dark ? rgb255(40, 40, 42) : rgb255(235, 235, 237); }

KitStyle::CardSurface KitStyle::cardSurface(bool dark, bool highlighted) {
    CardSurface s;
    s.shadowRadius = highlighted ? 5 : 3;
    if (dark) {
        // The dark fill is a thin veil, so the result depends on what lies below: 6 % white over
        // the dark page's red of 28 gives about 42.
        s.fill = white(highlighted ? 0.09 : 0.06);
        // At zero opacity the shadow disappears in the dark appearance, although a radius is still
        // set.
        s.shadowColor = black(0);
        s.border = ThemeColor::withOpacity(ThemeColor::primary(true), 0.09);
    } else {
        s.fill = QColor(Qt::white);
        s.shadowColor = black(highlighted ? 0.09 : 0.05);
        s.border = ThemeColor::withOpacity(ThemeColor::primary(false), 0.08);
    }
    return s;
}

// A scale of 2 gives 0.5 points.
double KitStyle::hairline(double displayScale) {
    // A scale the window system has not reported yet draws one point.
    return displayScale > 0 ? 1.0 / displayScale : 1.0;
}

KitStyle::Radii KitStyle::groupedRowRadii(GroupedRowPosition position) {
    switch (position) {
    case GroupedRowPosition::only: return {12, 12};
    case GroupedRowPosition::first: return {12, 0};
    case GroupedRowPosition::middle: return {0, 0};
    case GroupedRowPosition::last: return {0, 12};
    }
    // Reached only by a value outside the four enumerators.
    return {12, 12};
}

QColor KitStyle::groupedRowFill(bool dark) { return dark ? white(0.06) : QColor(Qt::white); }

// The match is exact and case-sensitive; any other name, the empty one included, counts as a row
// on its own and gets all corners rounded.
GroupedRowPosition KitStyle::groupedRowPosition(const QString& name) {
    if (name == QLatin1String("first")) return GroupedRowPosition::first;
    if (name == QLatin1String("middle")) return GroupedRowPosition::middle;
    if (name == QLatin1String("last")) return GroupedRowPosition::last;
    return GroupedRowPosition::only;
}

KitStyle::Keycap KitStyle::keycap(bool raised, bool dark) {
    Keycap k;
    if (raised) {
        k.fontSize = 14;
        k.horizontalPadding = 8;
        // The 28 pt minimum frame is laid around the padded text.
        k.minWidth = 28;
        k.minHeight = 28;
        k.face = dark ? QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1.0f) : QColor(Qt::white);
        k.edge = ThemeColor::withOpacity(ThemeColor::primary(dark), dark ? 0.18 : 0.14);
        k.edgeInside = true;
        k.lip = black(dark ? 0.55 : 0.20);
        k.shadow = black(dark ? 0.30 : 0.08);
        k.shadowBlur = 1.5;
        k.shadowOffsetY = 1;
    } else {
        k.fontSize = 12;
        k.horizontalPadding = 6;
        // A 26 × 24 minimum around the text, then the padding outside it.
        k.minWidth = 26 + 2 * 6;
        k.minHeight = 24;
        k.face = ThemeColor::withOpacity(ThemeColor::primary(dark), 0.08);
        k.edge = ThemeColor::withOpacity(ThemeColor::primary(dark), 0.12);
        k.edgeInside = false;
        k.lip = QColor(Qt::transparent);
        k.shadow = black(0.08);
        k.shadowBlur = 0.5;
        k.shadowOffsetY = 0.5;
    }
    return k;
}

// Repeats the paddings and minimums of keycap() as literals, so change both together. A raised cap
// pads first and then applies the minimum: text 10 wide gives max(26, 28) = 28. A flat cap does
// the reverse: max(10, 26) + 12 = 38.
QSizeF KitStyle::keycapSize(bool raised, QSizeF text) {
    if (raised) return {qMax(text.width() + 2 * 8, 28.0), qMax(text.height(), 28.0)};
    return {qMax(text.width(), 26.0) + 2 * 6, qMax(text.height(), 24.0)};
}

}  // namespace murvo
