#pragma once

#include "data/UiLocalization.h"
#include "ui/main/ActivityCalendar.h"

#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>

#include <functional>
#include <vector>

namespace murvo {

class Clock;

// Sizes of the grid's parts, in points.
struct ActivityGridGeometry {
    double spacing = 2;            // between cells
    double labelFontSize = 10;
    double weekdayLabelWidth = 28;  // the label column left of the cells
    double monthBarHeight = 16;     // the label band above the cells
};

// A year of activity as a heat map: 53 week columns from Monday to Sunday ending with the
// current week, month names above the columns, Monday, Wednesday and Friday left of their rows,
// a tooltip for the hovered day and the year's total below. Everything the QML draws is decided
// here; `refresh()` rebuilds the week table from the current date.
class ActivityGridModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double canvasWidth READ canvasWidth WRITE setCanvasWidth NOTIFY layoutChanged)
    Q_PROPERTY(double canvasHeight READ canvasHeight NOTIFY layoutChanged)
    Q_PROPERTY(double cellSize READ cellSize NOTIFY layoutChanged)
    Q_PROPERTY(double labelFontSize READ labelFontSize CONSTANT)
    Q_PROPERTY(QVariantList cells READ cellList NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList monthLabels READ monthLabelList NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList weekdayLabels READ weekdayLabelList NOTIFY layoutChanged)
    Q_PROPERTY(int hoveredCol READ hoveredCol NOTIFY hoverChanged)
    Q_PROPERTY(int hoveredRow READ hoveredRow NOTIFY hoverChanged)
    Q_PROPERTY(bool tooltipVisible READ tooltipVisible NOTIFY hoverChanged)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY hoverChanged)
    Q_PROPERTY(QPointF tooltipPosition READ tooltipPosition NOTIFY hoverChanged)
    Q_PROPERTY(QString totalLine READ totalLine NOTIFY layoutChanged)

public:
    using Geometry = ActivityGridGeometry;
    struct Day {
        QDateTime date;  // the day's start
        int level = 0;
        bool isFuture = false;
    };
    struct Label {
        int index = 0;  // column of a month label, row of a weekday label
        QString text;
        friend bool operator==(const Label&, const Label&) = default;
    };

    using LevelSource = std::function<int(const QDateTime&)>;
    using CharacterSource = std::function<qint64(const QDateTime&)>;

    ActivityGridModel(Clock& clock, ActivityCalendar calendar = ActivityCalendar(), Geometry geometry = Geometry(),
                      QObject* parent = nullptr);

    void setSources(LevelSource levelForDate, CharacterSource charsForDate);
    void setTotalCharacters(qint64 total);
    // Month, weekday and tooltip dates follow this locale (the interface locale).
    void setLocale(const QLocale& locale);
    void setBundle(std::function<LocalizationBundle()> bundle);

    // Rebuilds the week table, the labels and the levels from the current date.
    Q_INVOKABLE void refresh();

    double canvasWidth() const { return width_; }
    void setCanvasWidth(double width);
    // The height that keeps the grid's proportions at the canvas width.
    double canvasHeight() const;
    double cellSize() const;
    double step() const { return cellSize() + geometry_.spacing; }
    double labelFontSize() const { return geometry_.labelFontSize; }
    QRectF cellRect(int column, int row) const;

    const std::vector<std::vector<Day>>& weeks() const { return weeks_; }
    const std::vector<Label>& monthLabels() const { return monthLabels_; }
    const std::vector<Label>& weekdayLabels() const { return weekdayLabels_; }

    // Pointer moves in the canvas's coordinates; the pair is (-1, -1) off the cells.
    Q_INVOKABLE void hover(double x, double y);
    Q_INVOKABLE void hoverEnded();
    int hoveredCol() const { return hoveredCol_; }
    int hoveredRow() const { return hoveredRow_; }
    bool tooltipVisible() const;
    QString tooltipText() const;
    QPointF tooltipPosition() const;

    // "過去一年共 N 字" with N grouped in the locale's style; empty below one character.
    QString totalLine() const;

    // A day as "MMMd" reads in `locale` ("Dec 16", "12月16日").
    static QString shortDate(QDate date, const QLocale& locale);

    QVariantList cellList() const;
    QVariantList monthLabelList() const;
    QVariantList weekdayLabelList() const;

signals:
    void layoutChanged();
    void hoverChanged();

private:
    void setHovered(int column, int row);
    LocalizationBundle bundle() const;

    Clock& clock_;
    ActivityCalendar calendar_;
    Geometry geometry_;
    LevelSource levelForDate_;
    CharacterSource charsForDate_;
    std::function<LocalizationBundle()> bundle_;
    QLocale locale_;
    qint64 totalCharacters_ = 0;
    double width_ = 0;
    std::vector<std::vector<Day>> weeks_;
    std::vector<Label> monthLabels_;
    std::vector<Label> weekdayLabels_;
    QDateTime todayStart_;
    int hoveredCol_ = -1;
    int hoveredRow_ = -1;
};

}  // namespace murvo
