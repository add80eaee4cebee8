/*
 * Holds an instant as microseconds since the Unix epoch and converts it to and from QDateTime and
 * ISO text. Clock and QDateTime values arrive as whole milliseconds; parsed text and raw
 * microseconds can carry finer digits. Text without an offset is parsed as local time, and output
 * is local time without an offset.
 */
#include "models/precise_date_time.h"

#include "clock.h"

#include <cstdlib>
#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// The range of instants a stored date may name, as the back end's clients accept it.
constexpr qint64 maxAbsMsecs = 8'640'000'000'000'000;

// Rounds down where C++ division rounds toward zero: -1 by 1000 gives -1, not 0. The divisor must
// be positive.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

QString padded(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

QString isoYear(int year)
{
    // 33 gives "0033", -44 gives "-0044" and 12345 gives "+012345"; the sign is added apart so
    // that the padding zeros follow it.
    if (year >= -9999 && year <= 9999)
        return year < 0 ? u"-"_s + padded(-year, 4) : padded(year, 4);
    return (year < 0 ? u"-"_s : u"+"_s) + padded(std::abs(year), 6);
}

} // namespace

PreciseDateTime PreciseDateTime::now()
{
    return PreciseDateTime(Clock::nowMs() * 1000);
}

PreciseDateTime PreciseDateTime::fromDateTime(const QDateTime &dateTime)
{
    return PreciseDateTime(dateTime.toMSecsSinceEpoch() * 1000);
}

PreciseDateTime PreciseDateTime::fromMicrosecondsSinceEpoch(qint64 microseconds)
{
    return PreciseDateTime(microseconds);
}

std::optional<PreciseDateTime> PreciseDateTime::parseIso(const QString &text)
{
    // Only the date is required, and a zone can follow only a time that has at least its hour.
    static const QRegularExpression pattern(u"^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
                                            u"(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                                            u"( ?[zZ]| ?([-+])([0-9]{2})(?::?([0-9]{2}))?)?)?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part captures an empty text, which toInt() turns into 0, so a bare date
    // means midnight.
    const auto number = [&](int group) { return match.captured(group).toInt(); };

    const QDate date(number(1), number(2), number(3));
    const int hour = number(4);
    const int minute = number(5);
    const int second = number(6);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Brings the fraction to six digits: ".5" gives 500000 and ".1234567" gives 123456. The first
    // three go into the time as milliseconds, the last three are added at the end.
    const int fraction = match.captured(7).left(6).leftJustified(6, u'0').toInt();
    const QTime time(hour, minute, second, fraction / 1000);

    qint64 msecs = 0;
    if (match.hasCaptured(8)) {
        if (number(10) > 23 || number(11) > 59)
            return std::nullopt;
        const int offsetMinutes = number(10) * 60 + number(11);
        const int sign = match.captured(9) == u"-"_s ? -1 : 1;
        // An offset ahead of UTC is subtracted: 12:00+02:00 is 10:00 UTC. For "Z" the offset
        // groups are empty and count as 0.
        msecs = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch() - sign * qint64(offsetMinutes) * 60'000;
    } else {
        const QDateTime local(date, time);
        if (!local.isValid())
            return std::nullopt;
        msecs = local.toMSecsSinceEpoch();
    }
    // The limit also keeps the product below within 64 bits: 8.64e15 times 1000 is 8.64e18, under
    // the maximum of about 9.22e18.
    if (std::abs(msecs) > maxAbsMsecs)
        return std::nullopt;
    return PreciseDateTime(msecs * 1000 + fraction % 1000);
}

qint64 PreciseDateTime::msecsSinceEpoch() const
{
    return floorDiv(m_microseconds, 1000);
}

QDateTime PreciseDateTime::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch());
}

QString PreciseDateTime::toIsoString() const
{
    const QDateTime local = toDateTime();
    const QDate date = local.date();
    const QTime time = local.time();
    QString text = isoYear(date.year()) + u'-' + padded(date.month(), 2) + u'-' + padded(date.day(), 2) + u'T'
        + padded(time.hour(), 2) + u':' + padded(time.minute(), 2) + u':' + padded(time.second(), 2) + u'.'
        + padded(time.msec(), 3);
    // Lies between 0 and 999 even before 1970, because the milliseconds are rounded down: -1
    // microsecond is -1 millisecond plus 999.
    const qint64 micros = m_microseconds - msecsSinceEpoch() * 1000;
    if (micros != 0)
        text += padded(micros, 3);
    return text;
}

PreciseDateTime PreciseDateTime::addSecs(qint64 seconds) const
{
    return PreciseDateTime(m_microseconds + seconds * 1'000'000);
}
