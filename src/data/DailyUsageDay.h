#pragma once

#include <QString>

namespace murvo {

// One day of an account's usage as the service reports it ("api/v1/usage/daily"): the
// service client decodes it, the usage backfill imports it.
struct DailyUsageDay {
    QString day;  // "yyyy-MM-dd"
    qint64 characters = 0;
    double seconds = 0;
    qint64 count = 0;
};

}  // namespace murvo
