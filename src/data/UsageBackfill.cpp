/*
 * Fills in an account's daily summaries for the time before its local data begins. A run first
 * finds the cut-off day from the earliest record and summary, then awaits the service's totals
 * before that day, then adds them to the summaries in one job context and saves. The done flag is
 * set only after the save, so a failed run can be repeated. A static set of e-mails keeps two runs
 * for one account from overlapping, and a static slot holds the request used when the caller gives
 * none.
 */
#include "data/UsageBackfill.h"

#include "data/DailyUsageSummary.h"
#include "data/DictationRecord.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"

#include <QHash>
#include <QLocale>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(logger, "UsageBackfill")

QSet<QString>& inFlight() {
    static QSet<QString> emails;
    return emails;
}

DailyUsageFetch& defaultFetchSlot() {
    static DailyUsageFetch fetch;
    return fetch;
}

// Takes the e-mail out of the in-flight set on every way out.
struct InFlightGuard {
    QString email;
    ~InFlightGuard() { inFlight().remove(email); }
};

}  // namespace

void UsageBackfill::setDefaultFetch(DailyUsageFetch fetch) {
    defaultFetchSlot() = std::move(fetch);
}

const DailyUsageFetch& UsageBackfill::defaultFetch() {
    return defaultFetchSlot();
}

const QSet<QString>& UsageBackfill::inFlightEmails() {
    return inFlight();
}

// A coroutine: email, fetch and zone are copied into its frame, but container, defaults and center
// are references used after the await, so they must stay alive until it ends.
QCoro::Task<void> UsageBackfill::runIfNeeded(ModelContainer& container, QString email, UserDefaults& defaults,
                                             DailyUsageFetch fetch, QTimeZone zone, NotificationCenter& center) {
    if (email.isEmpty() || defaults.boolValue(usageBackfillDoneKey(email))) co_return;
    if (inFlight().contains(email)) co_return;
    inFlight().insert(email);
    // Created only after the two early returns, so a call turned away as a duplicate does not
    // remove the entry of the run still in progress.
    InFlightGuard guard{email};

    auto job = container.makeJobContext();
    // Used as "co_return failed(...)", so each failure drops the job's unsaved changes, logs the
    // reason and ends the run without setting the flag.
    auto failed = [&](const QString& error) {
        job->rollback();
        qCCritical(logger()).noquote() << "Usage backfill failed, will retry next launch:" << error;
    };

    // The earliest local day of the account: its first record's day or its first summary.
    std::optional<QDateTime> cutoff;
    FetchDescriptor<DictationRecord> firstRecord;
    firstRecord.predicate = DictationRecord::userEmailPredicate(email);
    firstRecord.sortBy = {{DictationRecord::Key::timestamp}};
    firstRecord.fetchLimit = 1;
    auto records = job->fetch(firstRecord);
    if (!records) co_return failed(records.error().message);
    // The timestamp is cut to the start of its day in zone: a first record at 14:30 on 5 March
    // gives the start of 5 March.
    if (!records->empty()) cutoff = records->front()->timestamp().toTimeZone(zone).date().startOfDay(zone);

    FetchDescriptor<DailyUsageSummary> firstSummary;
    firstSummary.predicate = DailyUsageSummary::userEmailPredicate(email);
    firstSummary.sortBy = {{DailyUsageSummary::Key::day}};
    firstSummary.fetchLimit = 1;
    auto summaries = job->fetch(firstSummary);
    if (!summaries) co_return failed(summaries.error().message);
    if (!summaries->empty()) {
        const QDateTime day = summaries->front()->day();
        if (!cutoff || day < *cutoff) cutoff = day;
    }
    // With no local data the cut-off is the start of today, so the service's totals for all
    // earlier days are accepted.
    if (!cutoff) cutoff = container.clock().wallNow().toTimeZone(zone).date().startOfDay(zone);

    const DailyUsageFetch& request = fetch ? fetch : defaultFetch();
    if (!request) co_return failed(QStringLiteral("no service client"));
    DailyUsageResult reply;
    // A thrown exception becomes an error in the reply, so both kinds of failure leave through the
    // one check below.
    try {
        reply = co_await request(*cutoff, zone);
    } catch (const std::exception& error) {
        reply.error = QString::fromUtf8(error.what());
    } catch (...) {
        reply.error = QStringLiteral("the service request failed");
    }
    if (reply.error) co_return failed(*reply.error);

    FetchDescriptor<DailyUsageSummary> accountSummaries;
    accountSummaries.predicate = DailyUsageSummary::userEmailPredicate(email);
    auto existing = job->fetch(accountSummaries);
    if (!existing) co_return failed(existing.error().message);
    QHash<qint64, Ptr<DailyUsageSummary>> byDay;
    for (const auto& summary : *existing) {
        const qint64 key = summary->day().toMSecsSinceEpoch();
        // If several summaries share a day, the first one fetched receives the totals.
        if (!byDay.contains(key)) byDay.insert(key, summary);
    }

    for (const auto& day : reply.days) {
        const QDate date = QDate::fromString(day.day, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) continue;
        const QDateTime start = date.startOfDay(zone);
        // With a cut-off of 5 March, an entry for 4 March is added and one for 5 March is skipped;
        // counting it would add to a day the local records already cover.
        if (!(start < *cutoff)) continue;  // the cut-off day and later are the local data's
        // operator[] creates a null entry for an unknown day, and assigning through the reference
        // stores the new summary in the map. A day repeated in the reply therefore adds to the
        // same summary instead of making a second one.
        auto& summary = byDay[start.toMSecsSinceEpoch()];
        if (!summary) {
            summary = std::make_shared<DailyUsageSummary>(start, email);
            job->insert(summary);
        }
        summary->setCharacterCount(summary->characterCount() + day.characters);
        summary->setDurationSeconds(summary->durationSeconds() + day.seconds);
        summary->setRecordCount(summary->recordCount() + day.count);
    }

    // The save must come before the flag: the other way round, a failed save would mark the
    // account done and its days would not be requested again. If a run ended between the two, the
    // next one would take the earliest imported day as its cut-off and skip the days already
    // added.
    if (auto status = job->save(); !status) co_return failed(status.error().message);
    defaults.setValue(usageBackfillDoneKey(email), true);
    // The number counts the entries of the reply, including those skipped above.
    qCInfo(logger()).noquote() << QStringLiteral("Usage backfill done: %1 days from server").arg(reply.days.size());
    // Posted while the guard is still alive, so inFlightEmails() still holds this e-mail at that
    // moment.
    center.post(QString::fromLatin1(notifications::usageBackfillDidComplete));
}

}  // namespace murvo
