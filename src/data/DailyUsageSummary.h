#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace murvo {

// Totals of one local calendar day and account, for dictations whose records are gone
// (rolled up by the history retention) or that the service reported. Writers find the
// row of a (day, userEmail) pair before they create one.
class DailyUsageSummary final : public PersistentModel {
public:
    // The totals start at zero.
    DailyUsageSummary(QDateTime day, std::optional<QString> userEmail);

    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    static Predicate<DailyUsageSummary> userEmailPredicate(const std::optional<QString>& email);

    struct Key;

    MURVO_STORED_PROPERTY(QDateTime, day, setDay);
    MURVO_STORED_PROPERTY(std::optional<QString>, userEmail, setUserEmail);
    MURVO_STORED_PROPERTY(qint64, characterCount, setCharacterCount);
    MURVO_STORED_PROPERTY(double, durationSeconds, setDurationSeconds);
    MURVO_STORED_PROPERTY(qint64, recordCount, setRecordCount);

private:
    DailyUsageSummary() = default;
};

struct DailyUsageSummary::Key {
    static constexpr Field<DailyUsageSummary, QDateTime> day{"day"};
    static constexpr Field<DailyUsageSummary, std::optional<QString>> userEmail{"userEmail"};
    static constexpr Field<DailyUsageSummary, qint64> characterCount{"characterCount"};
    static constexpr Field<DailyUsageSummary, double> durationSeconds{"durationSeconds"};
    static constexpr Field<DailyUsageSummary, qint64> recordCount{"recordCount"};
};

}  // namespace murvo
