// The home page's figures from a real store: local-day buckets in a zone with daylight saving,
// records and summaries of one account only, the grid's year, levels, speed and the start day.
#include "data/DailyUsageSummary.h"
#include "data/DictationRecord.h"
#include "data/ModelContainer.h"
#include "data/SettingsKeys.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "ui/main/ActivityGridModel.h"
#include "ui/main/HomeViewModel.h"

#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Writes records and daily summaries to a store, loads them into HomeViewModel for one account,
// and checks the day buckets, totals and dates that come out. The model's calendar and the helpers
// share this zone, so the expected days do not depend on the zone of the machine. load() saves
// before the model reads, so rows added later stay out of the figures until the next load(). The
// last test passes the result on to an ActivityGridModel through feed().
const QTimeZone kZone("Europe/Berlin");
const QString kMe = QStringLiteral("me@example.com");

// Noon by default, well away from midnight, so a test that cares only about the date cannot slip
// into a neighbouring day.
QDateTime at(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), kZone); }

struct HomeViewModelTest : ::testing::Test {
    HomeViewModelTest() {
        auto opened = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), clock);
        EXPECT_TRUE(opened);
        container = std::move(*opened);
        // Wednesday 2026-12-16, 10:00 in Berlin.
        clock.setWallTime(at(2026, 12, 16, 10));
    }

    // The row is only inserted here; load() does the saving. An email of nullopt makes a record
    // that belongs to no account.
    void addRecord(const QDateTime& when, qint64 characters, double seconds, std::optional<QString> email = kMe) {
        auto record = std::make_shared<DictationRecord>(QStringLiteral("raw"), QStringLiteral("text"), seconds);
        record->setTimestamp(when);
        record->setCharacterCount(characters);
        record->setUserEmail(std::move(email));
        context().insert(record);
    }
    // A summary stands for a whole day, so it is dated at that day's first moment in Berlin.
    void addSummary(QDate day, qint64 characters, double seconds, std::optional<QString> email = kMe) {
        auto summary = std::make_shared<DailyUsageSummary>(day.startOfDay(kZone), std::move(email));
        summary->setCharacterCount(characters);
        summary->setDurationSeconds(seconds);
        context().insert(summary);
    }
    // A failed save leaves this helper but not the test: the model is then not loaded, and the
    // test goes on with its former figures.
    void load(std::optional<QString> email = kMe) {
        ASSERT_TRUE(context().save());
        model.load(context(), email, defaults);
    }
    ModelContext& context() { return container->mainContext(); }

    test::TempFolder folder;
    FakeClock clock;
    std::unique_ptr<ModelContainer> container;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    HomeViewModel model{clock, ActivityCalendar(kZone)};
};

TEST_F(HomeViewModelTest, BucketsFollowTheLocalCalendar) {
    // Either side of local midnight, and a record made in UTC that is already the next day here.
    addRecord(at(2026, 12, 10, 23, 59), 10, 5);
    addRecord(at(2026, 12, 11, 0, 1), 20, 6);
    // Berlin is one hour ahead of UTC in December, so this is 00:30 on the 12th.
    addRecord(QDateTime(QDate(2026, 12, 11), QTime(23, 30), QTimeZone::utc()), 30, 7);
    // A summary on a day that also has a record adds up with it.
    addSummary(QDate(2026, 12, 11), 100, 50);
    load();

    EXPECT_EQ(model.charactersOnDay(at(2026, 12, 10, 8)), 10);
    // 20 from the record just after midnight plus 100 from the summary.
    EXPECT_EQ(model.charactersOnDay(at(2026, 12, 11, 20)), 120);
    EXPECT_EQ(model.charactersOnDay(at(2026, 12, 12, 1)), 30);
    // This map is keyed by the start of the day and holds seconds, not characters: 6 + 50.
    EXPECT_EQ(model.activityData().at(QDate(2026, 12, 11).startOfDay(kZone)), 56);
    EXPECT_EQ(model.totalCharacters(), 160);
    EXPECT_EQ(model.totalSeconds(), 68);
    EXPECT_DOUBLE_EQ(model.averageSpeed(), 160 / (68 / 60.0));
    // The summary is part of the totals but is not listed among the records.
    EXPECT_EQ(model.records().size(), 3u);
}

TEST_F(HomeViewModelTest, OnlyTheGivenAccountCounts) {
    addRecord(at(2026, 12, 1), 10, 5);
    addRecord(at(2026, 12, 1), 1000, 500, QStringLiteral("other@example.com"));
    addRecord(at(2026, 12, 1), 1000, 500, std::nullopt);
    addSummary(QDate(2026, 11, 1), 2000, 600, QStringLiteral("other@example.com"));
    load();
    EXPECT_EQ(model.totalCharacters(), 10);
    EXPECT_EQ(model.records().size(), 1u);

    // Signed out: everything back to zero.
    defaults.setValue(usageBackfillDoneKey(kMe), true);
    load(std::nullopt);
    EXPECT_EQ(model.totalCharacters(), 0);
    EXPECT_TRUE(model.records().empty());
    EXPECT_TRUE(model.activityData().empty());
    EXPECT_FALSE(model.earliestDay());
    EXPECT_FALSE(model.backfilled());
}

TEST_F(HomeViewModelTest, GridYearStartsOnTheMondayFiftyTwoWeeksBack) {
    struct Case {
        QDate today;
        QDate first;
    };
    // The year starts 52 weeks before this week's Monday: 2026-12-14 less 364 days is 2025-12-15,
    // the same for each day of the week.
    const Case cases[] = {
        {QDate(2026, 12, 16), QDate(2025, 12, 15)},  // Wednesday
        {QDate(2026, 12, 20), QDate(2025, 12, 15)},  // Sunday: 370 days back
        {QDate(2026, 12, 14), QDate(2025, 12, 15)},  // Monday: 364 days back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // No load() follows, so the start date has to come from the clock at the moment it is
        // asked for.
        clock.setWallTime(c.today.startOfDay(kZone).addSecs(3600 * 10));
        ASSERT_TRUE(model.gridStartDate());
        EXPECT_EQ(*model.gridStartDate(), c.first.startOfDay(kZone));
    }
    // Sunday reaches back furthest: 6 days to its Monday plus 364 make 370.
    EXPECT_EQ(QDate(2026, 12, 20).daysTo(QDate(2025, 12, 15)), -370);
}

TEST_F(HomeViewModelTest, PastYearCountsFromTheGridsFirstDay) {
    addSummary(QDate(2025, 12, 15), 7, 1);   // the first day counts
    addSummary(QDate(2025, 12, 14), 50, 1);  // the day before does not
    addRecord(at(2026, 12, 16, 9), 3, 1);
    load();
    // 7 on the first day plus 3 today. The 50 of the day before show up only in the overall total.
    EXPECT_EQ(model.pastYearCharacters(), 10);
    EXPECT_EQ(model.totalCharacters(), 60);
    EXPECT_EQ(*model.earliestDay(), QDate(2025, 12, 14).startOfDay(kZone));
}

TEST_F(HomeViewModelTest, ActivityLevelEdges) {
    // A threshold belongs to the level it opens: 30, 120 and 300 s begin levels 2, 3 and 4. The
    // least time above zero already gives level 1, and a negative sum counts as no time.
    const std::pair<double, int> cases[] = {{0, 0},    {-5, 0},    {0.4, 1},   {1, 1},     {29.9, 1}, {30, 2},
                                            {119.9, 2}, {120, 3}, {299.9, 3}, {300, 4}, {5000, 4}};
    for (auto [seconds, level] : cases) EXPECT_EQ(HomeViewModel::levelForSeconds(seconds), level) << seconds;
    // 100 s and 30 s are level 2 each; only their sum of 130 s reaches the level 3 expected below.
    addRecord(at(2026, 12, 2, 8), 1, 100);
    addRecord(at(2026, 12, 2, 20), 1, 30);
    load();
    // Any moment of the day reads the day's total.
    EXPECT_EQ(model.activityLevel(at(2026, 12, 2, 23, 59)), 3);
    EXPECT_EQ(model.activityLevel(at(2026, 12, 3, 0, 0)), 0);
}

TEST_F(HomeViewModelTest, SpeedWithoutTimeIsZero) {
    // With no seconds there are no minutes to divide by. The speed has to come out as 0, while the
    // characters still count.
    addRecord(at(2026, 12, 2), 40, 0);
    load();
    EXPECT_EQ(model.totalCharacters(), 40);
    EXPECT_EQ(model.averageSpeed(), 0);
}

TEST_F(HomeViewModelTest, TypedInputCountsAsCharactersButNotInTheSpeed) {
    addRecord(at(2026, 12, 2), 120, 60);
    addSummary(QDate(2026, 11, 2), 60, 30);
    addRecord(at(2026, 12, 3), 26, 0);  // silent input: typed, no dictated time
    load();
    EXPECT_EQ(model.totalCharacters(), 206);
    EXPECT_EQ(model.spokenCharacters(), 180);
    // 180 spoken characters in 90 s are 120 a minute. With the 26 typed ones it would be about
    // 137.
    EXPECT_DOUBLE_EQ(model.averageSpeed(), 120.0);
}

TEST_F(HomeViewModelTest, StartDayOnlyWhileHistoryBeginsInsideTheYearAndIsNotBackfilled) {
    struct Case {
        const char* what;
        std::optional<QDate> earliest;
        bool backfilled;
        std::optional<QDate> start;
    };
    // The history has to begin strictly after the grid's first day, 2025-12-15, for a start day to
    // be named. A finished backfill withholds it even then.
    const Case cases[] = {
        {"inside the year", QDate(2026, 3, 1), false, QDate(2026, 3, 1)},
        {"backfilled", QDate(2026, 3, 1), true, std::nullopt},
        {"on the first day", QDate(2025, 12, 15), false, std::nullopt},
        {"before the year", QDate(2025, 1, 1), false, std::nullopt},
        {"no history", std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the summaries of the case before go first. Otherwise "no
        // history" would still find the row from 2025-01-01.
        for (auto& s : context().fetch<DailyUsageSummary>().valueOr({})) context().remove(s);
        if (c.earliest) addSummary(*c.earliest, 5, 5);
        defaults.setValue(usageBackfillDoneKey(kMe), c.backfilled);
        load();
        EXPECT_EQ(model.backfilled(), c.backfilled);
        // Whether there is a date is compared first; the dates themselves are read only when both
        // exist.
        EXPECT_EQ(model.statsStartDate().has_value(), c.start.has_value());
        if (c.start && model.statsStartDate()) {
            EXPECT_EQ(*model.statsStartDate(), c.start->startOfDay(kZone));
        }
    }
}

TEST_F(HomeViewModelTest, ReloadNotifiesOnlyWhenFiguresChange) {
    addRecord(at(2026, 12, 2), 40, 10);
    // Attached before the first load, whose step from zero to 40 characters is the first change
    // counted.
    QSignalSpy changes(&model, &HomeViewModel::statsChanged);
    load();
    EXPECT_EQ(changes.count(), 1);
    // The same rows give the same figures, so the count stays at 1.
    load();
    EXPECT_EQ(changes.count(), 1);
    addRecord(at(2026, 12, 3), 1, 1);
    load();
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(HomeViewModelTest, DaysAcrossDaylightSavingStayCalendarDays) {
    // Berlin leaves summer time on 2026-10-25: that day is 25 hours long.
    addRecord(at(2026, 10, 25, 0, 30), 1, 10);
    // With the extra hour this is 24.5 hours after the day's midnight. Days taken as 24 hours
    // would put the record on the 26th.
    addRecord(at(2026, 10, 25, 23, 30), 2, 10);
    addRecord(at(2026, 10, 26, 0, 30), 4, 10);
    load();
    EXPECT_EQ(model.charactersOnDay(at(2026, 10, 25, 12)), 3);
    EXPECT_EQ(model.charactersOnDay(at(2026, 10, 26, 12)), 4);
}

TEST_F(HomeViewModelTest, GridFollowsEachLoad) {
    ActivityGridModel grid(clock, ActivityCalendar(kZone));
    grid.setBundle([] { return LocalizationBundle(); });
    grid.setLocale(QLocale(QLocale::English));
    // Connected once, before there is anything to show; the load below has to reach the grid
    // without a second feed().
    model.feed(grid);
    EXPECT_EQ(grid.totalLine(), QString());

    // 400 s is past the 300 that open level 4, which the grid cell has to show.
    addRecord(at(2026, 12, 15, 9), 1500, 400);
    load();
    EXPECT_EQ(grid.totalLine(), QStringLiteral("過去一年共 1,500 字"));
    // Column 52 is this week; Tuesday the 15th is its second day.
    EXPECT_EQ(grid.weeks()[52][1].level, 4);
    // Cells have no place to hover until the canvas has a width. 662 is 28 + 53 * 10 + 52 * 2,
    // which makes cells of 10 with gaps of 2.
    grid.setCanvasWidth(662);
    const QPointF tuesday = grid.cellRect(52, 1).center();
    grid.hover(tuesday.x(), tuesday.y());
    EXPECT_EQ(grid.tooltipText(), QStringLiteral("Dec 15：1500 字"));
}

}  // namespace
