/*
 * Words the start of the next session in two independent ways. The day label compares local
 * calendar dates, while the relative label divides the time that elapses. The two can differ: at
 * 23:00 a start at 01:00 is "Tomorrow" in one and "in 2h" in the other. The overloads without a
 * given moment pass in the clock's time.
 */
#include "models/next_vorez_labels.h"

#include "clock.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {
constexpr qint64 labelMinuteMs = 60'000;
constexpr qint64 labelHourMs = 60 * labelMinuteMs;
constexpr qint64 dayMs = 24 * labelHourMs;
} // namespace

QString NextVorezLabels::dayLabel(const QDateTime &time)
{
    return dayLabel(time, Clock::now());
}

QString NextVorezLabels::dayLabel(const QDateTime &time, const QDateTime &now)
{
    // Fixed English names, whatever the locale, like the rest of the card.
    static const std::array<QString, 7> weekdays{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
    const QDate day = time.toLocalTime().date();
    const qint64 days = now.toLocalTime().date().daysTo(day);
    if (days == 0)
        return u"Today"_s;
    // Seven days ahead has the same weekday name as today, so names stop at six days and the date
    // takes over.
    if (days == 1)
        return u"Tomorrow"_s;
    // Any earlier day, too, is named by its weekday.
    if (days < 7)
        return weekdays.at(std::size_t(day.dayOfWeek() - 1));
    return u"%1/%2"_s.arg(day.day()).arg(day.month());
}

QString NextVorezLabels::relativeLabel(const QDateTime &time)
{
    return relativeLabel(time, Clock::now());
}

QString NextVorezLabels::relativeLabel(const QDateTime &time, const QDateTime &now)
{
    const qint64 ahead = now.msecsTo(time);
    // Only a past moment gives "now"; the exact start and the 59,999 ms before it read as under a
    // minute.
    if (ahead < 0)
        return u"now"_s;
    const qint64 minutes = ahead / labelMinuteMs;
    if (minutes < 1)
        return u"in under a minute"_s;
    if (minutes < 60)
        return u"in %1m"_s.arg(minutes);
    const qint64 hours = ahead / labelHourMs;
    if (hours > 23) {
        const qint64 days = ahead / dayMs;
        // Whole days are rounded down, so 24 up to just under 48 hours is "tomorrow", whatever the
        // calendar says.
        return days == 1 ? u"tomorrow"_s : u"in %1 days"_s.arg(days);
    }
    // For 135 minutes, hours is 2 and the rest is 135 - 120 = 15.
    const qint64 rest = minutes - 60 * hours;
    return rest == 0 ? u"in %1h"_s.arg(hours) : u"in %1h %2m"_s.arg(hours).arg(rest);
}
