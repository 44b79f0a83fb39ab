/*
 * Folds expired dictation records into daily totals and deletes them, all in one job context. The
 * cutoff selects the records, a hash finds or creates the summary for each record's day and
 * account, and a single save carries the new totals and the deletions together. Were they saved
 * apart, a failure between them could lose usage or count it twice.
 */
#include "data/RetentionManager.h"

#include "data/DailyUsageSummary.h"
#include "data/DictationRecord.h"
#include "platform/Log.h"

#include <QHash>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(logger, "RetentionManager")

}  // namespace

// Hashes the day as an instant, as operator== compares it, so equal days match even when their
// QDateTime values use different time representations.
size_t qHash(const RetentionManager::DayKey& key, size_t seed) {
    return qHashMulti(seed, key.day.toMSecsSinceEpoch(), key.email.has_value(), key.email.value_or(QString()));
}

void RetentionManager::purgeExpiredRecords(ModelContainer& container, int days, const QTimeZone& zone) {
    if (days <= 0) return;
    // Calendar days, so the time of day stays put across daylight-saving changes.
    QDateTime cutoff = container.clock().wallNow().toTimeZone(zone).addDays(-days);
    if (!cutoff.isValid()) cutoff = container.clock().wallNow();

    auto job = container.makeJobContext();
    auto failed = [&](const StoreError& error) {
        job->rollback();
        qCCritical(logger()).noquote() << "Retention cleanup failed:" << error.message;
    };

    FetchDescriptor<DictationRecord> expired;
    // With 30 days at 14:00 on 31 March the cutoff is 14:00 on 1 March: a record from 13:59 goes,
    // one from exactly 14:00 stays.
    expired.predicate = DictationRecord::Key::timestamp < cutoff;
    auto records = job->fetch(expired);
    if (!records) return failed(records.error());

    if (!records->empty()) {
        auto summaries = job->fetch<DailyUsageSummary>();
        if (!summaries) return failed(summaries.error());
        QHash<DayKey, Ptr<DailyUsageSummary>> index;
        for (const auto& summary : *summaries) {
            const DayKey key{summary->day(), summary->userEmail()};
            // If two rows share a key, the first one fetched receives the additions.
            if (!index.contains(key)) index.insert(key, summary);
        }
        for (const auto& record : *records) {
            const DayKey key{record->timestamp().toTimeZone(zone).date().startOfDay(zone), record->userEmail()};
            // A missing key inserts a null pointer here; filling it through the reference lets
            // later records of that day reuse the new summary.
            auto& summary = index[key];
            if (!summary) {
                summary = std::make_shared<DailyUsageSummary>(key.day, key.email);
                job->insert(summary);
            }
            summary->setCharacterCount(summary->characterCount() + record->characterCount());
            summary->setDurationSeconds(summary->durationSeconds() + record->durationSeconds());
            summary->setRecordCount(summary->recordCount() + 1);
            job->remove(record);
        }
    }

    if (auto status = job->save(); !status) return failed(status.error());
    qCInfo(logger()).noquote() << QStringLiteral("Cleaned %1 records older than %2 days").arg(records->size()).arg(days);
}

}  // namespace murvo
