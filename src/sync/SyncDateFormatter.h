#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace murvo {

// The one timestamp form of cloud sync: ISO 8601 internet date-time in UTC with exactly
// three digits of fraction ("2026-01-01T09:00:00.000Z"). Fixed width, so two such texts
// sort in time order.
class SyncDateFormatter {
public:
    enum class Fraction { required, forbidden };

    explicit SyncDateFormatter(Fraction fraction) : fraction_(fraction) {}

    // Always the form with milliseconds, in UTC.
    QString string(const QDateTime& date) const;
    // An internet date-time ("Z" or a "+hh:mm" offset) with or without the fraction, as
    // this formatter requires; none for anything else, an impossible date included.
    std::optional<QDateTime> date(const QString& text) const;

private:
    Fraction fraction_;
};

// Shared formatters, made on first use.
const SyncDateFormatter& syncDateFormatter();
const SyncDateFormatter& syncDateFormatterNoFraction();

// A timestamp with fraction, else one without; none when neither reads.
std::optional<QDateTime> parseSyncDate(const QString& text);

}  // namespace murvo
