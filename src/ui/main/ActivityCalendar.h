#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace murvo {

// Day arithmetic of the usage statistics in one time zone (the system's unless given): a day is
// the moment it starts there, days are added as calendar days (a day across a daylight-saving
// change is 23 or 25 hours long), and weeks start on Monday whatever the locale says.
class ActivityCalendar {
public:
    explicit ActivityCalendar(QTimeZone zone = QTimeZone::systemTimeZone()) : zone_(std::move(zone)) {}

    const QTimeZone& zone() const { return zone_; }

    // The calendar date of a moment in this zone.
    QDate dateOf(const QDateTime& moment) const { return moment.toTimeZone(zone_).date(); }
    // The moment a date starts (the first valid moment when midnight is skipped).
    QDateTime startOf(QDate date) const { return date.startOfDay(zone_); }
    // The start of the day that contains `moment`.
    QDateTime startOfDay(const QDateTime& moment) const { return startOf(dateOf(moment)); }

    // The Monday of the week of `day`.
    static QDate mondayOf(QDate day) { return day.isValid() ? day.addDays(1 - day.dayOfWeek()) : QDate(); }
    // The grid's first day: 52 weeks before the Monday of the current week (53 weeks in all).
    static std::optional<QDate> gridFirstDay(QDate today);

    static constexpr int weeks = 53;

private:
    QTimeZone zone_;
};

}  // namespace murvo
