/*
 * Covers the one-time import of daily usage from the service into local summaries. A run works out
 * the account's earliest local day, asks the service for the days before it, saves them as
 * summaries, then sets the account's done flag and posts a notification. The fake service answers
 * with `reply` and records each question in `asked`, so tests can check both what was asked and
 * how often. Any failure must leave no rows and no flag, so that a later run tries again.
 */
#include "data/SettingsKeys.h"
#include "data/UsageBackfill.h"
#include "platform/Log.h"
#include "platform/Sleep.h"
#include "StoreFixture.h"

namespace murvo {
namespace {

using namespace std::chrono_literals;

const QString me = QStringLiteral("me@example.com");

class UsageBackfillTest : public test::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        center.observe(QString::fromLatin1(notifications::usageBackfillDidComplete), &observer,
                       [this](const Notification&) { ++completions; });
    }

    // The service: answers `reply` (after `delay` of virtual time, if any) and notes the asks.
    DailyUsageFetch service() {
        // The question is noted before the wait, so a test can see it while the run is still
        // pending; `reply` is read only after the wait. The captured `this` lives in the closure
        // and not in the coroutine, so the closure has to exist until the task has finished.
        return [this](QDateTime before, QTimeZone tz) -> QCoro::Task<DailyUsageResult> {
            asked.push_back(before);
            EXPECT_EQ(tz, zone);
            if (delay > 0s) co_await sleepFor(clock, delay);
            co_return reply;
        };
    }
    void run(const QString& email = me) {
        test::await(UsageBackfill::runIfNeeded(*container, email, defaults, service(), zone, center));
    }
    QDateTime dayStart(int month, int day) const { return QDate(2026, month, day).startOfDay(zone); }

    struct Row {
        QDateTime day;
        qint64 characters;
        double seconds;
        qint64 records;
        friend bool operator==(const Row&, const Row&) = default;
    };
    // Converting the day to `zone` does not affect the comparison, since QDateTime equality
    // compares moments in time.
    std::vector<Row> summariesOf(const QString& email) {
        FetchDescriptor<DailyUsageSummary> d;
        d.predicate = DailyUsageSummary::userEmailPredicate(email);
        d.sortBy = {{DailyUsageSummary::Key::day}};
        std::vector<Row> rows;
        for (const auto& s : main().fetch(d).valueOr({})) {
            rows.push_back({s->day().toTimeZone(zone), s->characterCount(), s->durationSeconds(), s->recordCount()});
        }
        return rows;
    }

    QTimeZone zone{"Asia/Taipei"};
    // `folder` belongs to the base class and is therefore already constructed when this
    // initializer uses it.
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
    QObject observer;
    int completions = 0;
    DailyUsageResult reply;
    std::chrono::seconds delay{0};
    std::vector<QDateTime> asked;
};

TEST_F(UsageBackfillTest, theCutOffIsTheEarliestLocalDayOfTheAccount) {
    struct Case {
        const char* what;
        std::vector<QDateTime> records;       // of the account
        std::vector<QDateTime> summaryDays;   // of the account
        QDateTime expected;
    };
    const QDateTime now = clock.wallNow();  // 15 March 10:00
    const std::vector<Case> cases{
        {"no local data: the start of today", {}, {}, dayStart(3, 15)},
        {"the first record's local day", {QDateTime(QDate(2026, 3, 1), QTime(0, 30), zone), now}, {}, dayStart(3, 1)},
        {"an earlier summary", {now}, {dayStart(2, 20)}, dayStart(2, 20)},
        {"a later summary", {QDateTime(QDate(2026, 3, 2), QTime(8, 0), zone)}, {dayStart(3, 10)}, dayStart(3, 2)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so each gets an account of its own; otherwise earlier rows
        // and the done flag of an earlier case would decide the result.
        const QString email = QStringLiteral("user%1@example.com").arg(n++);
        for (const auto& when : c.records) addRecord(QStringLiteral("x"), when, email);
        for (const auto& day : c.summaryDays) {
            main().insert(std::make_shared<DailyUsageSummary>(day, email));
        }
        // Far older than the other data, this would pull the cut-off back to 2025 if records were
        // not filtered by account.
        addRecord(QStringLiteral("another account's"), QDateTime(QDate(2025, 1, 1), QTime(9, 0), zone), QStringLiteral("x@y"));
        ASSERT_TRUE(main().save());
        asked.clear();
        run(email);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front(), c.expected) << asked.front().toString(Qt::ISODate).toStdString();
    }
}

TEST_F(UsageBackfillTest, importsTheDaysBeforeTheCutOffOnce) {
    addRecord(QStringLiteral("first local"), QDateTime(QDate(2026, 3, 1), QTime(9, 0), zone), me);
    // The cut-off is 1 March, so only 27 and 28 February are imported. The two entries for the
    // 27th become one row: 10 + 20 = 30 characters, 1 + 2 = 3 seconds and 1 + 2 = 3 records.
    reply.days = {
        {QStringLiteral("2026-02-28"), 100, 60.5, 4},
        {QStringLiteral("2026-03-01"), 999, 9.0, 9},  // the cut-off day is the local data's
        {QStringLiteral("2026-02-27"), 10, 1.0, 1},
        {QStringLiteral("2026/02/26"), 999, 9.0, 9},  // does not parse
        {QStringLiteral("2026-02-27"), 20, 2.0, 2},   // listed twice: summed
        {QStringLiteral("2026-03-10"), 999, 9.0, 9},
    };
    LogCapture log;
    run();

    EXPECT_EQ(summariesOf(me), (std::vector<Row>{{dayStart(2, 27), 30, 3.0, 3}, {dayStart(2, 28), 100, 60.5, 4}}));
    EXPECT_TRUE(defaults.boolValue(usageBackfillDoneKey(me)));
    // The logged count is the six entries received, not the two rows written.
    EXPECT_TRUE(log.contains(QStringLiteral("Usage backfill done: 6 days from server"), QStringLiteral("UsageBackfill")));
    EXPECT_EQ(completions, 1);

    // Done for this account: never asked again. Another spelling is another account.
    run();
    EXPECT_EQ(asked.size(), 1u);
    run(QStringLiteral("Me@example.com"));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(defaults.boolValue(usageBackfillDoneKey(QStringLiteral("Me@example.com"))));
    EXPECT_EQ(completions, 2);
}

TEST_F(UsageBackfillTest, aFailureLeavesNothingBehindAndTriesAgainLater) {
    // Someone's edit on the main context, not yet saved.
    auto word = addWord(QStringLiteral("Murvo"), std::nullopt, clock.wallNow());
    // addWord has already saved the word, so this change alone is what keeps the main context
    // dirty during both failing runs.
    word->setCategory(QStringLiteral("專案"));

    reply.error = QStringLiteral("HTTP 503");
    LogCapture log;
    run();
    EXPECT_TRUE(log.contains(QStringLiteral("Usage backfill failed, will retry next launch: HTTP 503"), QStringLiteral("UsageBackfill")));
    EXPECT_FALSE(defaults.hasStoredValue(usageBackfillDoneKey(me)));
    EXPECT_TRUE(summariesOf(me).empty());
    EXPECT_EQ(completions, 0);

    // The service answers, but the save fails: the rows made so far are rolled back.
    reply = {};
    // With no local records the cut-off is the start of 15 March, so this day qualifies and its
    // insert reaches the trigger.
    reply.days = {{QStringLiteral("2026-03-01"), 5, 1.0, 1}};
    breakWrites("DailyUsageSummary");
    // Without this, the message from the first failure would satisfy the next check.
    log.clear();
    run();
    EXPECT_TRUE(log.contains(QStringLiteral("Usage backfill failed, will retry next launch:")));
    EXPECT_FALSE(defaults.boolValue(usageBackfillDoneKey(me)));
    EXPECT_TRUE(summariesOf(me).empty());
    EXPECT_TRUE(main().hasChanges()) << "the backfill's rollback must not discard the main context's edit";
    EXPECT_EQ(word->category(), QStringLiteral("專案"));
    EXPECT_EQ(asked.size(), 2u) << "each launch tries again";
}

TEST_F(UsageBackfillTest, noSecondRunWhileOneIsInFlight) {
    delay = 5s;
    reply.days = {{QStringLiteral("2026-03-01"), 5, 1.0, 1}};
    // The task starts running at the call and stops in the service's virtual delay, so the account
    // is already marked as in flight on the next line.
    auto first = UsageBackfill::runIfNeeded(*container, me, defaults, service(), zone, center);
    EXPECT_TRUE(UsageBackfill::inFlightEmails().contains(me));
    run();  // returns at once
    EXPECT_EQ(asked.size(), 1u);

    // Only now can the first run finish. The mark is then removed, and the single row and
    // notification show that the second call added nothing.
    clock.advance(5s);
    test::await(std::move(first));
    EXPECT_FALSE(UsageBackfill::inFlightEmails().contains(me));
    EXPECT_EQ(summariesOf(me).size(), 1u);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace murvo
