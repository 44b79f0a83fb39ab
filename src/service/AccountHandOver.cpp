/*
 * Hands local data over between accounts: stamps an email on dictation records and daily summaries
 * that have none, removes the dictionary words, modes and categories, and starts the usage
 * backfill as a job. The claim and the clearing each gather their changes in one context, save
 * once and roll back if that save fails. They report failure through the return value, while the
 * backfill's outcome is not passed to the caller.
 */
#include "service/AccountHandOver.h"

#include "data/DailyUsageSummary.h"
#include "data/DictationMode.h"
#include "data/DictationRecord.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/ModelContainer.h"
#include "data/ModelContext.h"
#include "data/UsageBackfill.h"
#include "platform/Job.h"
#include "platform/Log.h"

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "AuthManager")
}  // namespace

// Returns nullopt on failure and zero counts when nothing lacked an email, so callers can tell the
// two apart. With 3 records and 0 summaries it saves and returns {3, 0}.
std::optional<AccountHandOver::Claimed> AccountHandOver::claimOrphanedRecords(ModelContext& context, const QString& email) {
    // A context of its own, so a failure rolls back only this work, never another edit.
    auto job = context.container() ? context.container()->makeJobContext() : nullptr;
    // Without a container the caller's context is used, so the save and rollback below act on that
    // one.
    ModelContext& work = job ? *job : context;
    auto records = work.fetch<DictationRecord>({DictationRecord::userEmailPredicate(std::nullopt)});
    if (!records) {
        qCCritical(lc()).noquote() << "Failed to claim orphaned records:" << records.error().message;
        return std::nullopt;
    }
    auto summaries = work.fetch<DailyUsageSummary>({DailyUsageSummary::userEmailPredicate(std::nullopt)});
    if (!summaries) {
        qCCritical(lc()).noquote() << "Failed to claim orphaned records:" << summaries.error().message;
        return std::nullopt;
    }
    Claimed claimed{static_cast<qint64>(records->size()), static_cast<qint64>(summaries->size())};
    if (claimed.records == 0 && claimed.summaries == 0) return claimed;
    for (const auto& record : *records) record->setUserEmail(email);
    for (const auto& summary : *summaries) summary->setUserEmail(email);
    // One save covers both kinds, so a failure reports neither as claimed.
    if (auto status = work.save(); !status) {
        work.rollback();
        qCCritical(lc()).noquote() << "Failed to claim orphaned records:" << status.error().message;
        return std::nullopt;
    }
    qCInfo(lc()).noquote() << QStringLiteral("Claimed %1 orphaned records, %2 usage summaries for").arg(claimed.records).arg(claimed.summaries)
                           << redacted(email);
    return claimed;
}

bool AccountHandOver::clearLocalSyncedData(ModelContext& context) {
    auto job = context.container() ? context.container()->makeJobContext() : nullptr;
    ModelContext& work = job ? *job : context;
    // No email filter here: the rows go whichever account they came from. Dictation records and
    // usage summaries stay.
    work.removeAll<DictionaryWord>();
    work.removeAll<DictationMode>();
    work.removeAll<DictionaryCategoryMeta>();
    if (auto status = work.save(); !status) {
        work.rollback();
        qCCritical(lc()).noquote() << "Failed to clear local synced data:" << status.error().message;
        return false;
    }
    qCInfo(lc()) << "Cleared local synced data (dictionary, modes, categories)";
    return true;
}

void AccountHandOver::startUsageBackfill(ModelContainer& container, const QString& email, UserDefaults& defaults) {
    // The job holds references to container and defaults, so both must outlive it; email is
    // copied.
    Job<void>::startLater([&container, email, &defaults](CancellationToken) {
        return UsageBackfill::runIfNeeded(container, email, defaults);
    });
}

}  // namespace murvo
