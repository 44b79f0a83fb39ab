#pragma once

#include "data/ModelContainer.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace murvo {

// Keeps the history within "retentionDays": records older than that are folded into the
// daily summary of their local day and account, then deleted, so the usage totals keep
// counting them.
class RetentionManager {
public:
    // The key of one summary row: a local day's first instant and the account (none for
    // dictations made while signed out; none and "" differ).
    struct DayKey {
        QDateTime day;
        std::optional<QString> email;
        friend bool operator==(const DayKey& a, const DayKey& b) {
            return a.day.toMSecsSinceEpoch() == b.day.toMSecsSinceEpoch() && a.email == b.email;
        }
    };

    // Rolls up and deletes the records stamped before the same wall-clock time `days`
    // calendar days ago in `zone`. Runs in a job context of its own: on any failure that
    // job's work is rolled back and logged, and other contexts' pending edits stay as they
    // are. Does nothing for days < 1. Never fails to the caller.
    static void purgeExpiredRecords(ModelContainer& container, int days, const QTimeZone& zone = QTimeZone::systemTimeZone());

    RetentionManager() = delete;
};

size_t qHash(const RetentionManager::DayKey& key, size_t seed = 0);

}  // namespace murvo
