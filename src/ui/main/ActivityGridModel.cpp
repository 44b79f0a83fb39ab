/*
 * Lays out a year of daily activity and answers what lies under the pointer. `refresh` turns the
 * clock's date and the level source into week columns and labels; the geometry is computed from
 * the canvas width on request, so a resize rebuilds nothing. Hovering stores a column and row that
 * the tooltip getters resolve against the week table, which is why a rebuild checks that pair
 * again. Changes are announced in two groups, `layoutChanged` for the drawing and `hoverChanged`
 * for the tooltip.
 */
#include "ui/main/ActivityGridModel.h"

#include "platform/Clock.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {
constexpr int kDaysPerWeek = 7;
// The tooltip is placed as if 140 pt wide, centred on its cell.
constexpr double kTooltipHalfWidth = 70;
}  // namespace

// The table stays empty until the first `refresh`, which the setters for the sources and the
// locale also trigger. The clock is kept by reference and must outlive the model.
ActivityGridModel::ActivityGridModel(Clock& clock, ActivityCalendar calendar, Geometry geometry, QObject* parent)
    : QObject(parent), clock_(clock), calendar_(std::move(calendar)), geometry_(geometry) {}

// Levels are copied into the table during the refresh, while character counts are asked for when a
// tooltip is read.
void ActivityGridModel::setSources(LevelSource levelForDate, CharacterSource charsForDate) {
    levelForDate_ = std::move(levelForDate);
    charsForDate_ = std::move(charsForDate);
    refresh();
}

void ActivityGridModel::setTotalCharacters(qint64 total) {
    if (total == totalCharacters_) return;
    totalCharacters_ = total;
    emit layoutChanged();
}

void ActivityGridModel::setLocale(const QLocale& locale) {
    locale_ = locale;
    refresh();
}

// The bundle words both the total line and the tooltip, hence both signals; the week table holds
// none of its texts.
void ActivityGridModel::setBundle(std::function<LocalizationBundle()> bundle) {
    bundle_ = std::move(bundle);
    emit layoutChanged();
    emit hoverChanged();
}

LocalizationBundle ActivityGridModel::bundle() const { return bundle_ ? bundle_() : uiLocalizationBundle(); }

void ActivityGridModel::refresh() {
    const QDateTime now = clock_.wallNow();
    const QDate today = calendar_.dateOf(now);
    // Kept for the tooltip, which tells future days from past ones by it.
    todayStart_ = calendar_.startOf(today);
    weeks_.clear();
    monthLabels_.clear();
    weekdayLabels_.clear();

    const QDate monday = ActivityCalendar::mondayOf(today);
    if (monday.isValid()) {
        for (int i = 0; i < ActivityCalendar::weeks; ++i) {
            // Counts back from the current week: column 0 starts 364 days before this Monday,
            // column 52 on this Monday itself.
            const QDate first = monday.addDays(7 * i - 7 * (ActivityCalendar::weeks - 1));
            if (!first.isValid()) continue;
            std::vector<Day> column;
            for (int j = 0; j < kDaysPerWeek; ++j) {
                const QDate date = first.addDays(j);
                if (!date.isValid()) continue;
                Day day;
                day.date = calendar_.startOf(date);
                day.isFuture = date > today;
                // Future days stay at level 0 without asking the source.
                day.level = day.isFuture || !levelForDate_ ? 0 : levelForDate_(day.date);
                column.push_back(day);
            }
            weeks_.push_back(std::move(column));
        }

        // A month's name goes over the first column whose Monday falls in it; a name that would
        // sit two columns or less after the previous one replaces it.
        int lastMonth = 0;
        // The comparison is with the previous label's month alone, so a month that both opens and
        // closes the 53 weeks is named twice.
        for (int i = 0; i < static_cast<int>(weeks_.size()); ++i) {
            const auto& column = weeks_[i];
            const auto started = std::find_if(column.begin(), column.end(), [&](const Day& d) { return d.date <= now; });
            if (started == column.end()) continue;
            const QDate date = calendar_.dateOf(started->date);
            if (date.month() == lastMonth) continue;
            // A full month has at least four Mondays, so this drops just a short first month: with
            // a label at column 0 and the next month starting at column 2, the first gives way.
            if (!monthLabels_.empty() && i - monthLabels_.back().index <= 2) monthLabels_.pop_back();
            monthLabels_.push_back({i, locale_.standaloneMonthName(date.month(), QLocale::ShortFormat)});
            lastMonth = date.month();
        }

        // Monday, Wednesday and Friday, from a known Monday.
        const QDate referenceMonday(2024, 1, 1);
        for (int row : {0, 2, 4})
            weekdayLabels_.push_back({row, locale_.dayName(referenceMonday.addDays(row).dayOfWeek(), QLocale::ShortFormat)});
    }
    // The hovered cell may be gone, for example when an invalid date left the table empty.
    if (hoveredCol_ >= 0 && !tooltipVisible()) setHovered(-1, -1);
    emit layoutChanged();
    // The same cell can now stand for another date or read differently in a new locale, so the
    // tooltip is announced even when the pair did not change.
    emit hoverChanged();
}

void ActivityGridModel::setCanvasWidth(double width) {
    if (width == width_) return;
    width_ = width;
    emit layoutChanged();
    emit hoverChanged();
}

// Takes the proportions from a model grid with cells 8 wide. With the default geometry that is 558
// by 86, so a canvas 558 wide becomes 86 high.
double ActivityGridModel::canvasHeight() const {
    const double unit = geometry_.spacing + 8;
    const double aspect = (ActivityCalendar::weeks * unit + geometry_.weekdayLabelWidth) /
                          (kDaysPerWeek * unit + geometry_.monthBarHeight);
    return aspect > 0 ? width_ / aspect : 0;
}

// What remains after the label column and the 52 gaps is shared by 53 columns. At the default
// geometry a width of 558 gives (558 - 28 - 104) / 53, about 8.04; below 132 the result is
// negative.
double ActivityGridModel::cellSize() const {
    return (width_ - geometry_.weekdayLabelWidth - (ActivityCalendar::weeks - 1) * geometry_.spacing) /
           ActivityCalendar::weeks;
}

QRectF ActivityGridModel::cellRect(int column, int row) const {
    const double s = step();
    return QRectF(geometry_.weekdayLabelWidth + column * s, geometry_.monthBarHeight + row * s, cellSize(), cellSize());
}

void ActivityGridModel::hover(double x, double y) {
    const double s = step();
    // A canvas too narrow for the grid, or not yet sized, has no usable step to divide by; the
    // hover stays as it was.
    if (s <= 0) return;
    const double dx = x - geometry_.weekdayLabelWidth;
    const double dy = y - geometry_.monthBarHeight;
    // A cell's hit area includes the gap after it, and a pointer past the right or bottom edge
    // counts as the last column or row.
    const int column = std::min(static_cast<int>(std::trunc(dx / s)), ActivityCalendar::weeks - 1);
    const int row = std::min(static_cast<int>(std::trunc(dy / s)), kDaysPerWeek - 1);
    // Truncation turns a small negative offset into index 0, so the offsets themselves are tested.
    // That test must come before the table lookup, which a negative column would break.
    const bool onCell = dx >= 0 && dy >= 0 && column < static_cast<int>(weeks_.size()) &&
                        row < static_cast<int>(weeks_[column].size());
    if (onCell)
        setHovered(column, row);
    else
        setHovered(-1, -1);
}

void ActivityGridModel::hoverEnded() { setHovered(-1, -1); }

void ActivityGridModel::setHovered(int column, int row) {
    // Pointer moves within one cell stay silent.
    if (column == hoveredCol_ && row == hoveredRow_) return;
    hoveredCol_ = column;
    hoveredRow_ = row;
    emit hoverChanged();
}

bool ActivityGridModel::tooltipVisible() const {
    return hoveredCol_ >= 0 && hoveredRow_ >= 0 && hoveredCol_ < static_cast<int>(weeks_.size()) &&
           hoveredRow_ < static_cast<int>(weeks_[hoveredCol_].size());
}

QString ActivityGridModel::tooltipText() const {
    if (!tooltipVisible()) return {};
    const QDateTime day = weeks_[hoveredCol_][hoveredRow_].date;
    const QString date = shortDate(calendar_.dateOf(day), locale_);
    // A day after today shows its date without a count.
    if (day > todayStart_) return date;
    const qint64 n = charsForDate_ ? charsForDate_(day) : 0;
    const LocalizationBundle texts = bundle();
    if (n != 0) return date + QStringLiteral("：") + QString::number(n) + QLatin1Char(' ') + texts.text("字");
    return date + QStringLiteral("：") + texts.text("無使用");
}

QPointF ActivityGridModel::tooltipPosition() const {
    if (!tooltipVisible()) return {};
    const double s = step();
    const double cell = cellSize();
    // Centres the tooltip on the cell, then keeps it inside the canvas. At width 558, column 0
    // would give about -38 and becomes 0, while column 52 would give about 484 and becomes 418.
    // The lower bound is applied last, so it wins on a canvas narrower than the tooltip.
    const double x = std::max(
        std::min(geometry_.weekdayLabelWidth + hoveredCol_ * s + cell / 2 - kTooltipHalfWidth, width_ - 2 * kTooltipHalfWidth),
        0.0);
    const double top = geometry_.monthBarHeight + hoveredRow_ * s;
    // Below the top row, above every other row.
    const double y = hoveredRow_ > 0 ? top - 28 : top + cell + 4;
    return {x, y};
}

QString ActivityGridModel::totalLine() const {
    if (totalCharacters_ < 1) return {};
    QString number = locale_.toString(totalCharacters_);
    if (number.isEmpty()) number = QString::number(totalCharacters_);
    return bundle().text("過去一年共 %1 字").arg(number);
}

QString ActivityGridModel::shortDate(QDate date, const QLocale& locale) {
    const QString month = QString::number(date.month());
    const QString day = QString::number(date.day());
    switch (locale.language()) {
    case QLocale::Chinese:
    case QLocale::Japanese: return month + QStringLiteral("月") + day + QStringLiteral("日");
    case QLocale::Korean: return month + QStringLiteral("월 ") + day + QStringLiteral("일");
    default: return locale.standaloneMonthName(date.month(), QLocale::ShortFormat) + QLatin1Char(' ') + day;
    }
}

// Flattens the table column by column. The level is limited to 0 to 4 here, while the table keeps
// what the source returned.
QVariantList ActivityGridModel::cellList() const {
    QVariantList cells;
    for (int i = 0; i < static_cast<int>(weeks_.size()); ++i) {
        for (int j = 0; j < static_cast<int>(weeks_[i].size()); ++j) {
            const Day& day = weeks_[i][j];
            const QRectF r = cellRect(i, j);
            cells.push_back(QVariantMap{{QStringLiteral("x"), r.x()},
                                        {QStringLiteral("y"), r.y()},
                                        {QStringLiteral("level"), std::clamp(day.level, 0, 4)},
                                        {QStringLiteral("future"), day.isFuture}});
        }
    }
    return cells;
}

QVariantList ActivityGridModel::monthLabelList() const {
    QVariantList labels;
    for (const Label& label : monthLabels_)
        labels.push_back(QVariantMap{{QStringLiteral("text"), label.text},
                                     {QStringLiteral("x"), geometry_.weekdayLabelWidth + label.index * step()},
                                     {QStringLiteral("centerY"), geometry_.labelFontSize / 2}});
    return labels;
}

// Labels end 4 points before the cells and are centred on their row's cell.
QVariantList ActivityGridModel::weekdayLabelList() const {
    QVariantList labels;
    for (const Label& label : weekdayLabels_)
        labels.push_back(QVariantMap{{QStringLiteral("text"), label.text},
                                     {QStringLiteral("rightX"), geometry_.weekdayLabelWidth - 4},
                                     {QStringLiteral("centerY"), geometry_.monthBarHeight + label.index * step() + cellSize() / 2}});
    return labels;
}

}  // namespace murvo
