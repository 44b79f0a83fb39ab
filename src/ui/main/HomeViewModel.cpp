/*
 * Turns stored dictation records and daily summaries into the usage figures of one user and serves
 * them to the activity grid. Loading fills a temporary model entry by entry through one adding
 * step, compares it with the current figures, moves it over and only then signals. The per-day
 * maps are keyed by the start of a local day, so lookups first reduce their date to that start.
 * The grid pulls day values through callbacks, while its year total is pushed to it.
 */
#include "ui/main/HomeViewModel.h"

#include "data/DailyUsageSummary.h"
#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/main/ActivityGridModel.h"

namespace murvo {

HomeViewModel::HomeViewModel(Clock& clock, ActivityCalendar calendar, QObject* parent)
    : QObject(parent), clock_(clock), calendar_(std::move(calendar)) {}

void HomeViewModel::load(ModelContext& context, const std::optional<QString>& email, const UserDefaults& defaults) {
    // Built aside and compared with what is shown, so a reload that finds the same figures
    // leaves observers alone.
    HomeViewModel fresh(clock_, calendar_);
    if (email) {
        // The backfill flag is stored per e-mail, so switching users also switches whether a
        // statistics start date can show.
        fresh.backfilled_ = defaults.boolValue(usageBackfillDoneKey(*email), false);
        FetchDescriptor<DictationRecord> recordQuery;
        recordQuery.predicate = DictationRecord::userEmailPredicate(email);
        fresh.records_ = context.fetch(recordQuery).valueOr({});
        FetchDescriptor<DailyUsageSummary> summaryQuery;
        summaryQuery.predicate = DailyUsageSummary::userEmailPredicate(email);
        const auto summaries = context.fetch(summaryQuery).valueOr({});

        // Read once before both loops, so records and summaries are measured against the same
        // first day even if midnight passes meanwhile.
        const auto gridStart = fresh.gridStartDate();
        for (const auto& record : fresh.records_)
            fresh.accumulate(calendar_.startOfDay(record->timestamp()), record->characterCount(), record->durationSeconds(),
                             gridStart);
        // The summary's day goes in as the key unchanged, so it must already be a day start or the
        // lookups by day will miss it. A day with both records and a summary gets the sum of the
        // two.
        for (const auto& summary : summaries)
            fresh.accumulate(summary->day(), summary->characterCount(), summary->durationSeconds(), gridStart);
    }

    // Must cover each figure moved below: one left out could change without observers hearing of
    // it. It also has to run before the moves, which empty the temporary model.
    const bool same = fresh.records_ == records_ && fresh.activityData_ == activityData_ &&
                      fresh.characterData_ == characterData_ && fresh.totalCharacters_ == totalCharacters_ &&
                      fresh.spokenCharacters_ == spokenCharacters_ &&
                      fresh.pastYearCharacters_ == pastYearCharacters_ && fresh.totalSeconds_ == totalSeconds_ &&
                      fresh.earliestDay_ == earliestDay_ && fresh.backfilled_ == backfilled_;
    records_ = std::move(fresh.records_);
    activityData_ = std::move(fresh.activityData_);
    characterData_ = std::move(fresh.characterData_);
    totalCharacters_ = fresh.totalCharacters_;
    spokenCharacters_ = fresh.spokenCharacters_;
    pastYearCharacters_ = fresh.pastYearCharacters_;
    totalSeconds_ = fresh.totalSeconds_;
    earliestDay_ = fresh.earliestDay_;
    backfilled_ = fresh.backfilled_;
    if (!same) emit statsChanged();
}

void HomeViewModel::accumulate(const QDateTime& day, qint64 characters, double seconds,
                               const std::optional<QDateTime>& gridStart) {
    activityData_[day] += seconds;
    characterData_[day] += characters;
    totalSeconds_ += seconds;
    totalCharacters_ += characters;
    // Decided per entry, not per character: a daily summary of 500 characters with 60 seconds adds
    // all 500, one with 0 seconds adds none.
    if (seconds > 0) spokenCharacters_ += characters;
    if (gridStart && day >= *gridStart) pastYearCharacters_ += characters;
    if (!earliestDay_ || day < *earliestDay_) earliestDay_ = day;
}

double HomeViewModel::averageSpeed() const {
    // For example, 300 spoken characters in 90 seconds give 300 / 1.5 = 200 per minute.
    return totalSeconds_ > 0 ? static_cast<double>(spokenCharacters_) / (totalSeconds_ / 60.0) : 0;
}

int HomeViewModel::levelForSeconds(double seconds) {
    // Written as a negation so that NaN also lands on level 0. The bounds below are exclusive:
    // exactly 30 seconds is level 2, 120 is level 3 and 300 is level 4.
    if (!(seconds > 0)) return 0;
    if (seconds < 30) return 1;
    if (seconds < 120) return 2;
    if (seconds < 300) return 3;
    return 4;
}

int HomeViewModel::activityLevel(const QDateTime& date) const {
    const auto found = activityData_.find(calendar_.startOfDay(date));
    return levelForSeconds(found == activityData_.end() ? 0 : found->second);
}

qint64 HomeViewModel::charactersOnDay(const QDateTime& date) const {
    const auto found = characterData_.find(calendar_.startOfDay(date));
    return found == characterData_.end() ? 0 : found->second;
}

std::optional<QDateTime> HomeViewModel::gridStartDate() const {
    const auto first = ActivityCalendar::gridFirstDay(calendar_.dateOf(clock_.wallNow()));
    if (!first) return std::nullopt;
    return calendar_.startOf(*first);
}

std::optional<QDateTime> HomeViewModel::statsStartDate() const {
    if (backfilled_ || !earliestDay_) return std::nullopt;
    const auto gridStart = gridStartDate();
    if (!gridStart) return std::nullopt;
    // Strictly later: with a grid starting on 1 March, a first entry on 10 May yields 10 May, but
    // one on 1 March or earlier yields nothing, since the local history then reaches back to the
    // grid's first day.
    if (*earliestDay_ > *gridStart) return earliestDay_;
    return std::nullopt;
}

void HomeViewModel::feed(ActivityGridModel& grid) {
    grid.setTotalCharacters(pastYearCharacters_);
    grid.setSources([this](const QDateTime& day) { return activityLevel(day); },
                    [this](const QDateTime& day) { return charactersOnDay(day); });
    // The grid is the connection's context, so the connection ends with it. The total is set
    // before the refresh so that the redraw finds both parts up to date.
    connect(this, &HomeViewModel::statsChanged, &grid, [this, &grid] {
        grid.setTotalCharacters(pastYearCharacters_);
        grid.refresh();
    });
    // The grid must not ask a model that is gone.
    connect(this, &QObject::destroyed, &grid, [&grid] { grid.setSources({}, {}); });
}

}  // namespace murvo
