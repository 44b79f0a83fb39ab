#pragma once

#include "data/DailyUsageDay.h"
#include "data/ModelContainer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace murvo {

// The service's answer: the days, or why the request failed.
struct DailyUsageResult {
    std::vector<DailyUsageDay> days;
    std::optional<QString> error;
};

// Asks the service for the account's daily totals before an instant, days cut in `zone`.
using DailyUsageFetch = std::function<QCoro::Task<DailyUsageResult>(QDateTime before, QTimeZone zone)>;

// Imports, once per account, the service's daily totals for the days before the earliest
// local day the store knows for that account, into daily summaries. Main thread only.
class UsageBackfill {
public:
    // Runs unless the account's flag ("usageBackfillDone." + email) is set or a backfill for
    // the same e-mail is running. The whole import happens in a job context of its own and
    // is saved once: a failed fetch, service call or save rolls back only that work, leaves
    // the flag unset (the next sign-in or launch tries again) and is logged. On success the
    // flag is set and "usageBackfillDidComplete" posted. Without `fetch`, defaultFetch() is
    // used. `container` must outlive the run.
    static QCoro::Task<void> runIfNeeded(ModelContainer& container, QString email, UserDefaults& defaults,
                                         DailyUsageFetch fetch = {}, QTimeZone zone = QTimeZone::systemTimeZone(),
                                         NotificationCenter& center = NotificationCenter::defaultCenter());

    // The service client's request, installed by the start-up code.
    static void setDefaultFetch(DailyUsageFetch fetch);
    static const DailyUsageFetch& defaultFetch();

    // The e-mails whose backfill is running now.
    static const QSet<QString>& inFlightEmails();

    UsageBackfill() = delete;
};

}  // namespace murvo
