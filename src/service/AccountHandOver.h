#pragma once

#include <QString>

#include <optional>

namespace murvo {

class ModelContainer;
class ModelContext;
class UserDefaults;

// What happens to local data when the account changes hands. History and daily totals are
// never deleted here: they keep the e-mail of whoever made them.
class AccountHandOver {
public:
    struct Claimed {
        qint64 records = 0;
        qint64 summaries = 0;
    };

    // Gives dictation records and daily totals without an owner to `email`, in one save.
    // std::nullopt when a fetch or the save failed (nothing changed; logged).
    static std::optional<Claimed> claimOrphanedRecords(ModelContext& context, const QString& email);

    // Deletes every dictionary word, mode (with its bindings) and dictionary category, in
    // one save. False when that failed (nothing changed; logged).
    static bool clearLocalSyncedData(ModelContext& context);

    // Starts the once-per-account usage backfill on a later turn of the main loop.
    static void startUsageBackfill(ModelContainer& container, const QString& email, UserDefaults& defaults);

    AccountHandOver() = delete;
};

}  // namespace murvo
