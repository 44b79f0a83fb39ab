#pragma once

#include "data/DictationRecord.h"
#include "data/PersistentModel.h"
#include "ui/main/ActivityCalendar.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace murvo {

class ActivityGridModel;
class Clock;
class ModelContext;
class UserDefaults;

// The figures of the home page for the signed-in user: all-time totals, seconds and characters
// per local day for the activity grid, the characters of the grid's year, and the day the
// statistics start from while older usage has not been fetched from the service.
//
// load() rebuilds everything from the store's records and daily summaries; nothing is kept
// between loads. A load that changes nothing notifies nobody.
class HomeViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 totalCharacters READ totalCharacters NOTIFY statsChanged)
    Q_PROPERTY(qint64 pastYearCharacters READ pastYearCharacters NOTIFY statsChanged)
    Q_PROPERTY(double totalSeconds READ totalSeconds NOTIFY statsChanged)
    Q_PROPERTY(double averageSpeed READ averageSpeed NOTIFY statsChanged)
    Q_PROPERTY(bool backfilled READ backfilled NOTIFY statsChanged)
    Q_PROPERTY(QDateTime statsStartDate READ statsStartDateValue NOTIFY statsChanged)

public:
    using DayMap = std::map<QDateTime, double>;
    using CharacterMap = std::map<QDateTime, qint64>;

    explicit HomeViewModel(Clock& clock, ActivityCalendar calendar = ActivityCalendar(), QObject* parent = nullptr);

    // Everything about `email`'s usage in `context`; no e-mail leaves every figure at zero.
    // A fetch that fails counts as empty.
    void load(ModelContext& context, const std::optional<QString>& email, const UserDefaults& defaults);

    const std::vector<Ptr<DictationRecord>>& records() const { return records_; }
    const DayMap& activityData() const { return activityData_; }
    const CharacterMap& characterData() const { return characterData_; }
    qint64 totalCharacters() const { return totalCharacters_; }
    // The characters of spoken dictations only: typed (silent) input took no dictated time and
    // saved no typing, so it counts in neither the speed nor the time saved.
    qint64 spokenCharacters() const { return spokenCharacters_; }
    qint64 pastYearCharacters() const { return pastYearCharacters_; }
    double totalSeconds() const { return totalSeconds_; }
    const std::optional<QDateTime>& earliestDay() const { return earliestDay_; }
    bool backfilled() const { return backfilled_; }

    // Spoken characters per minute of dictated time; 0 without dictated time.
    double averageSpeed() const;
    // 0 to 4 by the seconds dictated on the day of `date`: none, under 30 s, under 2 min,
    // under 5 min, more. A day under one second counts as level 1, a negative total as 0.
    int activityLevel(const QDateTime& date) const;
    static int levelForSeconds(double seconds);
    qint64 charactersOnDay(const QDateTime& date) const;
    // The first day the grid shows (the start of it), from today.
    std::optional<QDateTime> gridStartDate() const;
    // The day the statistics count from: set only while the local history begins inside the
    // grid's year and older usage has not been backfilled.
    std::optional<QDateTime> statsStartDate() const;
    QDateTime statsStartDateValue() const { return statsStartDate().value_or(QDateTime()); }

    const ActivityCalendar& calendar() const { return calendar_; }

    // Makes `grid` draw these figures: its levels, day characters and year total, again after
    // every load that changes them, for as long as both live.
    void feed(ActivityGridModel& grid);

signals:
    void statsChanged();

private:
    void accumulate(const QDateTime& day, qint64 characters, double seconds, const std::optional<QDateTime>& gridStart);

    Clock& clock_;
    ActivityCalendar calendar_;
    std::vector<Ptr<DictationRecord>> records_;
    DayMap activityData_;
    CharacterMap characterData_;
    qint64 totalCharacters_ = 0;
    qint64 spokenCharacters_ = 0;
    qint64 pastYearCharacters_ = 0;
    double totalSeconds_ = 0;
    std::optional<QDateTime> earliestDay_;
    bool backfilled_ = false;
};

}  // namespace murvo
