/*
 * Finds the first Monday of the 53-week grid, or nothing when a date on the way is invalid.
 */
#include "ui/main/ActivityCalendar.h"

namespace murvo {

std::optional<QDate> ActivityCalendar::gridFirstDay(QDate today) {
    const QDate monday = mondayOf(today);
    if (!monday.isValid()) return std::nullopt;
    const QDate first = monday.addDays(-7 * (weeks - 1));
    if (!first.isValid()) return std::nullopt;
    return first;
}

}  // namespace murvo
