#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

namespace murvo {

// Where a row sits in a group of rows drawn as one rounded block.
enum class GroupedRowPosition { only, first, middle, last };

// The looks of the page and row kit, decided here so the QML only draws them.
struct KitStyle {
    // The page area and the sidebar column.
    static QColor pageBackground(bool dark);
    static QColor sidebarBackground(bool dark);

    // The rounded surface that cards, action buttons and search fields stand on.
    struct CardSurface {
        QColor fill;
        QColor shadowColor;
        double shadowRadius = 0;
        QColor border;
        static constexpr double borderWidth = 0.5;
        static constexpr double shadowOffsetY = 1;
    };
    static CardSurface cardSurface(bool dark, bool highlighted);

    // One device pixel, in points.
    static double hairline(double displayScale);

    struct Radii {
        double top = 0;
        double bottom = 0;
        friend bool operator==(const Radii&, const Radii&) = default;
    };
    static Radii groupedRowRadii(GroupedRowPosition position);
    static QColor groupedRowFill(bool dark);
    static GroupedRowPosition groupedRowPosition(const QString& name);

    // A key cap, raised (a physical key) or flat (a tinted chip).
    struct Keycap {
        double fontSize = 0;
        double minWidth = 0;    // the whole cap, padding included
        double minHeight = 0;
        double horizontalPadding = 0;
        QColor face;
        QColor edge;
        bool edgeInside = false;  // stroked inside the outline, else centred on it
        QColor lip;               // transparent when the cap has none
        QColor shadow;
        double shadowBlur = 0;
        double shadowOffsetY = 0;
        static constexpr double cornerRadius = 6;
        static constexpr double edgeWidth = 0.5;
    };
    static Keycap keycap(bool raised, bool dark);
    static double keycapSpacing(bool raised) { return raised ? 4 : 3; }
    // The cap around a label of natural size `text`: it grows with the label, never cuts it.
    static QSizeF keycapSize(bool raised, QSizeF text);
};

}  // namespace murvo
