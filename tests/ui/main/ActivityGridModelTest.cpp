// The activity grid's decisions: the week table around today, month and weekday labels,
// hover to cell, the tooltip's text and place, and the year's total line.
#include "platform/fake/FakeClock.h"
#include "ui/main/ActivityGridModel.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

const QTimeZone kZone("Europe/Berlin");

struct ActivityGridModelTest : ::testing::Test {
    ActivityGridModelTest() {
        grid.setBundle([] { return LocalizationBundle(); });
        grid.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        grid.setCanvasWidth(28 + 53 * 10 + 52 * 2);  // cells of 10, step 12
        today(QDate(2026, 12, 16));
    }
    void today(QDate date) {
        clock.setWallTime(QDateTime(date, QTime(15, 0), kZone));
        grid.refresh();
    }
    int futureCount(int column) const {
        int n = 0;
        for (const auto& day : grid.weeks()[column]) n += day.isFuture;
        return n;
    }

    FakeClock clock;
    ActivityGridModel grid{clock, ActivityCalendar(kZone)};
};

TEST_F(ActivityGridModelTest, WeekTableEndsWithTheCurrentWeek) {
    struct Case {
        QDate today;
        int future;  // outlined days in the last column
    };
    const Case cases[] = {{QDate(2026, 12, 20), 0}, {QDate(2026, 12, 14), 6}, {QDate(2026, 12, 16), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        today(c.today);
        ASSERT_EQ(grid.weeks().size(), 53u);
        for (const auto& column : grid.weeks()) ASSERT_EQ(column.size(), 7u);
        EXPECT_EQ(futureCount(52), c.future);
        for (int i = 0; i < 52; ++i) EXPECT_EQ(futureCount(i), 0) << i;
        EXPECT_EQ(grid.weeks()[52][0].date, QDate(2026, 12, 14).startOfDay(kZone));
        EXPECT_EQ(grid.weeks()[0][0].date, QDate(2025, 12, 15).startOfDay(kZone));
    }
}

TEST_F(ActivityGridModelTest, LevelsAreAskedPerPastDayAtItsStart) {
    std::vector<QDateTime> asked;
    grid.setSources(
        [&](const QDateTime& day) {
            asked.push_back(day);
            return day.date() == QDate(2026, 3, 29) ? 9 : 1;
        },
        [](const QDateTime&) { return qint64(0); });
    // 51 full weeks, then Monday to Wednesday of this one; nothing for days to come.
    EXPECT_EQ(asked.size(), 52u * 7 + 3);
    // The day summer time starts is a calendar day like any other, asked at its midnight.
    const auto dst = std::find(asked.begin(), asked.end(), QDate(2026, 3, 29).startOfDay(kZone));
    ASSERT_NE(dst, asked.end());
    EXPECT_EQ(std::next(dst)->date(), QDate(2026, 3, 30));
    EXPECT_EQ(std::next(dst)->time(), QTime(0, 0));
    // A level above 4 is drawn as 4; future cells are level 0.
    int maxLevel = 0;
    for (const QVariant& cell : grid.cellList()) maxLevel = std::max(maxLevel, cell.toMap().value("level").toInt());
    EXPECT_EQ(maxLevel, 4);
    EXPECT_EQ(grid.weeks()[52][6].level, 0);
}

TEST_F(ActivityGridModelTest, MonthLabelsTooCloseReplaceTheirPredecessor) {
    // Columns start 2025-12-15: December gets column 0, January 2026 starts in column 3
    // (Monday 2026-01-05): three columns apart, both stay.
    today(QDate(2026, 12, 16));
    const auto& labels = grid.monthLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0], (ActivityGridModel::Label{0, QStringLiteral("Dec")}));
    EXPECT_EQ(labels[1], (ActivityGridModel::Label{3, QStringLiteral("Jan")}));
    EXPECT_EQ(labels.back().text, QStringLiteral("Dec"));

    // Columns from 2025-12-22: January begins two columns later (2026-01-05) and replaces
    // December.
    today(QDate(2026, 12, 23));
    ASSERT_GE(grid.monthLabels().size(), 2u);
    EXPECT_EQ(grid.monthLabels()[0], (ActivityGridModel::Label{2, QStringLiteral("Jan")}));
}

TEST_F(ActivityGridModelTest, WeekdayLabelsFollowTheLocale) {
    ASSERT_EQ(grid.weekdayLabels().size(), 3u);
    EXPECT_EQ(grid.weekdayLabels()[0], (ActivityGridModel::Label{0, QStringLiteral("Mon")}));
    EXPECT_EQ(grid.weekdayLabels()[1], (ActivityGridModel::Label{2, QStringLiteral("Wed")}));
    EXPECT_EQ(grid.weekdayLabels()[2], (ActivityGridModel::Label{4, QStringLiteral("Fri")}));
    grid.setLocale(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    EXPECT_EQ(grid.weekdayLabels()[0].text, QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                                                .dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(ActivityGridModel::shortDate(QDate(2026, 12, 16), QLocale(QLocale::Chinese)), QStringLiteral("12月16日"));
    EXPECT_EQ(ActivityGridModel::shortDate(QDate(2026, 12, 16), QLocale(QLocale::English)), QStringLiteral("Dec 16"));
}

TEST_F(ActivityGridModelTest, HoverMapsThePointerToCells) {
    EXPECT_DOUBLE_EQ(grid.cellSize(), 10);
    struct Case {
        double x, y;
        int col, row;
    };
    const Case cases[] = {
        {28, 16, 0, 0},          // the first cell's corner
        {28 + 12 * 5 + 3, 16 + 12 * 2 + 3, 5, 2},
        {20, 30, -1, -1},        // the weekday-label column
        {100, 10, -1, -1},       // the month band
        {27.9, 16, -1, -1},      // just left of the cells
        {5000, 16 + 1, 52, 0},   // beyond the last column: still column 52
        {28 + 1, 5000, 0, 6},    // below the last row: row 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        grid.hover(c.x, c.y);
        EXPECT_EQ(grid.hoveredCol(), c.col);
        EXPECT_EQ(grid.hoveredRow(), c.row);
        EXPECT_EQ(grid.tooltipVisible(), c.col >= 0);
    }
    grid.hoverEnded();
    EXPECT_EQ(grid.hoveredCol(), -1);
}

TEST_F(ActivityGridModelTest, TooltipTextsAndPlaces) {
    grid.setSources([](const QDateTime&) { return 1; },
                    [](const QDateTime& day) { return day.date() == QDate(2026, 12, 15) ? qint64(1234) : qint64(0); });
    // Column 52: Mon 14 (no use), Tue 15 (1234), Wed 16 today (none), Thu 17 future.
    const auto cellCentre = [&](int col, int row) { return grid.cellRect(col, row).center(); };
    struct Case {
        int row;
        QString text;
    };
    const Case cases[] = {{0, QStringLiteral("Dec 14：無使用")},
                          {1, QStringLiteral("Dec 15：1234 字")},
                          {2, QStringLiteral("Dec 16：無使用")},
                          {3, QStringLiteral("Dec 17")}};
    for (const Case& c : cases) {
        const QPointF p = cellCentre(52, c.row);
        grid.hover(p.x(), p.y());
        EXPECT_EQ(grid.tooltipText(), c.text) << c.row;
    }

    const double width = grid.canvasWidth();
    // Right edge: kept 140 from the right. Top row: below the cell. Other rows: 28 above.
    grid.hover(cellCentre(52, 0).x(), cellCentre(52, 0).y());
    EXPECT_EQ(grid.tooltipPosition(), QPointF(width - 140, 16 + 10 + 4));
    grid.hover(cellCentre(0, 3).x(), cellCentre(0, 3).y());
    EXPECT_EQ(grid.tooltipPosition(), QPointF(0, 16 + 3 * 12 - 28));
    grid.hover(cellCentre(20, 1).x(), cellCentre(20, 1).y());
    EXPECT_EQ(grid.tooltipPosition().x(), 28 + 20 * 12 + 5 - 70);
}

TEST_F(ActivityGridModelTest, TotalLineOnlyWithCharactersGroupedByLocale) {
    EXPECT_EQ(grid.totalLine(), QString());
    grid.setTotalCharacters(1234567);
    EXPECT_EQ(grid.totalLine(), QStringLiteral("過去一年共 1,234,567 字"));
}

TEST_F(ActivityGridModelTest, NarrowCanvasNeverHovers) {
    grid.setCanvasWidth(0);
    grid.hover(10, 10);
    EXPECT_EQ(grid.hoveredCol(), -1);
    EXPECT_EQ(grid.canvasHeight(), 0);
}

}  // namespace
