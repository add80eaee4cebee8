#pragma once

#include <compare>
#include <optional>
#include <QDateTime>
#include <QString>

// An instant with microseconds, shown in local time. QDateTime stops at milliseconds, but stored
// result times carry microseconds and must survive a round trip.
class PreciseDateTime
{
public:
    PreciseDateTime() = default; // the epoch
    static PreciseDateTime now(); // from Clock
    static PreciseDateTime fromDateTime(const QDateTime &dateTime);
    static PreciseDateTime fromMicrosecondsSinceEpoch(qint64 microseconds);

    // ISO-8601: a date (year of 4 to 6 digits with optional sign, separators optional), optionally
    // followed by "T" or a space and a time (hours, minutes, seconds, any fraction of which the
    // first six digits count), optionally followed by "Z" or an offset. A time without a zone is
    // local time. None for text that does not match or names a day or time that does not exist.
    static std::optional<PreciseDateTime> parseIso(const QString &text);

    qint64 microsecondsSinceEpoch() const { return m_microseconds; }
    qint64 msecsSinceEpoch() const; // rounded down
    QDateTime toDateTime() const; // local time, microseconds dropped

    // Local time without a zone: "yyyy-MM-ddTHH:mm:ss.zzz", then three digits of microseconds
    // when they are not zero.
    QString toIsoString() const;

    PreciseDateTime addSecs(qint64 seconds) const;

    auto operator<=>(const PreciseDateTime &) const = default;

private:
    explicit PreciseDateTime(qint64 microseconds)
        : m_microseconds(microseconds)
    { }

    qint64 m_microseconds = 0;
};
