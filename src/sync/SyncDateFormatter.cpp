/*
 * Turns sync times into text and back. Reading matches the text against one pattern, applies the
 * formatter's fraction rule, checks the date and time ranges, then shifts by the offset to UTC.
 * parseSyncDate tries both shared formatters; one needs a fraction and the other refuses it, so at
 * most one accepts a given text.
 */
#include "sync/SyncDateFormatter.h"

#include <QRegularExpression>

namespace murvo {

QString SyncDateFormatter::string(const QDateTime& date) const {
    // The Z is quoted literal text, so the time must be converted to UTC first.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

std::optional<QDateTime> SyncDateFormatter::date(const QString& text) const {
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(Z|z|[+-]\d{2}:\d{2})$)"));
    const auto match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QString fraction = match.captured(7);
    if (fraction_ == Fraction::required && fraction.isEmpty()) return std::nullopt;
    if (fraction_ == Fraction::forbidden && match.hasCaptured(7) && !fraction.isEmpty()) return std::nullopt;

    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Padded with zeros, then cut without rounding: "5" gives 500 and "123456" gives 123.
    const int milliseconds = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), milliseconds);
    if (!day.isValid() || !time.isValid()) return std::nullopt;

    int offsetSeconds = 0;
    const QString zone = match.captured(8);
    if (zone.size() == 6) {
        const int hours = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(4, 2).toInt();
        if (hours > 23 || minutes > 59) return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60 * (zone[0] == QLatin1Char('-') ? -1 : 1);
    }
    // UTC is the written time minus its offset: 09:00 at "+05:30" goes back 19800 seconds to
    // 03:30.
    return QDateTime(day, time, Qt::UTC).addSecs(-offsetSeconds);
}

const SyncDateFormatter& syncDateFormatter() {
    static const SyncDateFormatter formatter(SyncDateFormatter::Fraction::required);
    return formatter;
}

const SyncDateFormatter& syncDateFormatterNoFraction() {
    static const SyncDateFormatter formatter(SyncDateFormatter::Fraction::forbidden);
    return formatter;
}

std::optional<QDateTime> parseSyncDate(const QString& text) {
    if (auto date = syncDateFormatter().date(text)) return date;
    return syncDateFormatterNoFraction().date(text);
}

}  // namespace murvo
