/*
 * Builds usage totals rows and describes their columns to the storage layer; the counting itself
 * is left to callers, through the setters.
 */
#include "data/DailyUsageSummary.h"

namespace murvo {

DailyUsageSummary::DailyUsageSummary(QDateTime day, std::optional<QString> userEmail) {
    day_ = std::move(day);
    userEmail_ = std::move(userEmail);
}

Predicate<DailyUsageSummary> DailyUsageSummary::userEmailPredicate(const std::optional<QString>& email) {
    return Key::userEmail == email;
}

const ModelSchema& DailyUsageSummary::schema() {
    // Built once, on the first call. The column names must stay equal to those in Key, which
    // predicates use. The factory lambda can reach the private default constructor because it sits
    // inside a member function.
    static const ModelSchema schema{
        "DailyUsageSummary",
        {
            makeColumn("day", &DailyUsageSummary::day_),
            makeColumn("userEmail", &DailyUsageSummary::userEmail_),
            makeColumn("characterCount", &DailyUsageSummary::characterCount_),
            makeColumn("durationSeconds", &DailyUsageSummary::durationSeconds_),
            makeColumn("recordCount", &DailyUsageSummary::recordCount_),
        },
        -1, nullptr, nullptr, {}, {},
        [] { return Ptr<PersistentModel>(new DailyUsageSummary()); },
        0,
    };
    return schema;
}

}  // namespace murvo
