/*
 * Checks what purging expired dictation records leaves behind, with the virtual clock standing at
 * 15 March 2026, 10:00 in Taipei. The tests save records, and in some cases daily summaries,
 * through the main context, call purgeExpiredRecords with a number of days and a time zone, and
 * then read back the surviving texts, the summary rows and the log. Expired records are folded
 * into a summary for their local day and e-mail before they are deleted, so the totals outlive the
 * records. A purge whose save fails must change neither.
 */
#include "data/RetentionManager.h"
#include "platform/Log.h"
#include "StoreFixture.h"

namespace murvo {
namespace {

const QString me = QStringLiteral("me@example.com");
const QString other = QStringLiteral("other@example.com");

class RetentionManagerTest : public test::StoreFixture {
protected:
    // Reads `zone` at the moment of the call, so a test that replaces the zone has to do it before
    // building its times.
    QDateTime at(int month, int day, int hour, int minute = 0) const { return QDateTime(QDate(2026, month, day), QTime(hour, minute), zone); }
    QDateTime dayStart(int month, int day) const { return QDate(2026, month, day).startOfDay(zone); }

    Ptr<DailyUsageSummary> addSummary(const QDateTime& day, std::optional<QString> email, qint64 characters, double seconds,
                                      qint64 records) {
        auto summary = std::make_shared<DailyUsageSummary>(day, std::move(email));
        summary->setCharacterCount(characters);
        summary->setDurationSeconds(seconds);
        summary->setRecordCount(records);
        main().insert(summary);
        EXPECT_TRUE(main().save());
        return summary;
    }

    // The defaulted == compares the seconds exactly. That works because the durations used here
    // are whole numbers, whose sums have no rounding error.
    struct Row {
        qint64 dayMs;
        std::optional<QString> email;
        qint64 characters;
        double seconds;
        qint64 records;
        friend bool operator==(const Row&, const Row&) = default;
    };
    // Sorted by day and then by e-mail so the rows can be compared as one list; within a day the
    // expected order is no e-mail, empty e-mail, then the addresses. A failed fetch yields an
    // empty list, just as an empty store does.
    std::vector<Row> summaries() {
        FetchDescriptor<DailyUsageSummary> sorted;
        sorted.sortBy = {{DailyUsageSummary::Key::day}, {DailyUsageSummary::Key::userEmail}};
        std::vector<Row> rows;
        for (const auto& s : main().fetch(sorted).valueOr({})) {
            rows.push_back({s->day().toMSecsSinceEpoch(), s->userEmail(), s->characterCount(), s->durationSeconds(), s->recordCount()});
        }
        return rows;
    }
    QStringList remainingTexts() {
        FetchDescriptor<DictationRecord> sorted;
        sorted.sortBy = {{DictationRecord::Key::timestamp}};
        QStringList texts;
        for (const auto& r : main().fetch(sorted).valueOr({})) texts.append(r->polishedText());
        return texts;
    }

    QTimeZone zone{"Asia/Taipei"};
};

TEST_F(RetentionManagerTest, foldsOldRecordsIntoLocalDaySummariesThenDeletesThem) {
    // Now is 15 March 10:00 in Taipei; 30 days back is 13 February 10:00.
    addRecord(QStringLiteral("just expired"), at(2, 13, 9, 59), me, 1.0);
    addRecord(QStringLiteral("at the cut-off"), at(2, 13, 10, 0), me);
    addRecord(QStringLiteral("recent"), at(2, 13, 11, 0), me);
    // 00:30 on 1 February in Taipei is 16:30 on 31 January in UTC, so grouping by UTC day would
    // part this record from the next two.
    addRecord(QStringLiteral("一"), at(2, 1, 0, 30), me, 2.0);  // the previous UTC day
    addRecord(QStringLiteral("二二"), at(2, 1, 12), me, 3.0);
    addRecord(QStringLiteral("三三三"), at(2, 1, 23, 59), me, 4.0);
    addRecord(QStringLiteral("other"), at(2, 1, 12), other, 5.0);
    // No e-mail and an empty e-mail count as two different owners, so this record and the next
    // must end in separate rows.
    addRecord(QStringLiteral("signed out"), at(2, 1, 12), std::nullopt, 6.0);
    addRecord(QStringLiteral("empty"), at(2, 1, 13), QString(), 7.0);
    addSummary(dayStart(2, 5), me, 100, 20.0, 2);
    addRecord(QStringLiteral("joins"), at(2, 5, 8), me, 8.0);
    // A summary written under another time zone: its day is not a local day start.
    addSummary(QDateTime(QDate(2026, 2, 6), QTime(0, 0), Qt::UTC), me, 1, 1.0, 1);
    addRecord(QStringLiteral("own row"), at(2, 6, 20), me, 9.0);

    LogCapture log;
    RetentionManager::purgeExpiredRecords(*container, 30, zone);

    EXPECT_EQ(remainingTexts(), (QStringList{QStringLiteral("at the cut-off"), QStringLiteral("recent")}));
    const auto day = [&](int month, int d) { return dayStart(month, d).toMSecsSinceEpoch(); };
    // For `me`, 1 February adds up to 1 + 2 + 3 = 6 characters, 2 + 3 + 4 = 9 seconds and 3
    // records. On 5 February the record joins the existing summary: 100 + 5 characters, 20 + 8
    // seconds, 2 + 1 records. The summary at midnight UTC on 6 February is 08:00 in Taipei, so it
    // stays untouched and sorts after the new row for that local day.
    const std::vector<Row> expected{
        {day(2, 1), std::nullopt, 10, 6.0, 1},
        {day(2, 1), QString(), 5, 7.0, 1},
        {day(2, 1), me, 6, 9.0, 3},
        {day(2, 1), other, 5, 5.0, 1},
        {day(2, 5), me, 105, 28.0, 3},
        {day(2, 6), me, 7, 9.0, 1},
        {QDateTime(QDate(2026, 2, 6), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch(), me, 1, 1.0, 1},
        {day(2, 13), me, 12, 1.0, 1},
    };
    EXPECT_EQ(summaries(), expected);
    EXPECT_TRUE(log.contains(QStringLiteral("Cleaned 9 records older than 30 days"), QStringLiteral("RetentionManager")));
}

TEST_F(RetentionManagerTest, countsCalendarDaysAcrossADaylightSavingChange) {
    zone = QTimeZone("America/New_York");
    // The cut-off is 13 February 10:00 by the local calendar. Counting back 30 x 24 hours across
    // the lost hour would give 09:00 and wrongly keep the 09:30 record.
    clock.setWallTime(at(3, 15, 10));  // daylight time began on 8 March
    addRecord(QStringLiteral("an hour inside 30 x 24 hours"), at(2, 13, 9, 30), me);
    addRecord(QStringLiteral("after the cut-off"), at(2, 13, 10, 30), me);
    RetentionManager::purgeExpiredRecords(*container, 30, zone);
    EXPECT_EQ(remainingTexts(), QStringList{QStringLiteral("after the cut-off")});
}

TEST_F(RetentionManagerTest, nothingExpiredOrNoDaysChangesNothing) {
    addRecord(QStringLiteral("recent"), at(3, 14, 9), me);
    LogCapture log;
    // Zero days means no purge at all, so not even the summary line is logged; the 30-day call
    // below does run and reports a count of 0.
    RetentionManager::purgeExpiredRecords(*container, 0, zone);
    EXPECT_TRUE(log.lines().empty());
    RetentionManager::purgeExpiredRecords(*container, 30, zone);
    EXPECT_TRUE(log.contains(QStringLiteral("Cleaned 0 records older than 30 days")));
    EXPECT_EQ(remainingTexts(), QStringList{QStringLiteral("recent")});
    EXPECT_TRUE(summaries().empty());
}

TEST_F(RetentionManagerTest, aFailedSaveLeavesTheStoreAndOtherEditsAsTheyWere) {
    addRecord(QStringLiteral("old"), at(1, 2, 9), me, 3.0);
    addRecord(QStringLiteral("older"), at(1, 1, 9), me, 3.0);
    // 2 January already has a summary and 1 January has none, so a partly applied purge would show
    // either as a changed row or as an extra one.
    addSummary(dayStart(1, 2), me, 50, 5.0, 1);
    // Someone's edit on the main context, not yet saved.
    auto word = addWord(QStringLiteral("Murvo"), std::nullopt, clock.wallNow());
    word->setCategory(QStringLiteral("專案"));

    // Only deletes from this table fail, so the purge can get as far as folding the totals and
    // must then take them back.
    breakWrites("DictationRecord", "DELETE");
    LogCapture log;
    RetentionManager::purgeExpiredRecords(*container, 30, zone);

    EXPECT_TRUE(log.contains(QStringLiteral("Retention cleanup failed:"), QStringLiteral("RetentionManager")));
    EXPECT_EQ(remainingTexts(), (QStringList{QStringLiteral("older"), QStringLiteral("old")}));
    EXPECT_EQ(summaries(), (std::vector<Row>{{dayStart(1, 2).toMSecsSinceEpoch(), me, 50, 5.0, 1}}));
    EXPECT_TRUE(main().hasChanges()) << "the purge's rollback must not discard the main context's edit";
    EXPECT_EQ(word->category(), QStringLiteral("專案"));
    // The edit can still be saved, since the trigger stops deletes of dictation records and
    // nothing else.
    ASSERT_TRUE(main().save());
}

}  // namespace
}  // namespace murvo
