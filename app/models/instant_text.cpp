/*
 * Writes and reads local date-times as ISO-8601 text. Reading matches the whole text against one
 * pattern, checks the captured numbers as a date and a time, and applies the zone last.
 */
#include "models/instant_text.h"

#include <QRegularExpression>
#include <QTimeZone>

QString toInstantText(const QDateTime &when)
{
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

std::optional<QDateTime> parseInstantText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4,6})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A group that took no part in the match gives an empty text and so 0, which makes a date
    // alone read as midnight.
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Fractions finer than a millisecond are dropped.
    const int milliseconds = match.captured(7).leftJustified(3, u'0').left(3).toInt();
    const QTime time(number(4), number(5), number(6), milliseconds);
    // The pattern checks digits only; a month 13 or an hour 24 matches it and is turned down here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (match.captured(8).isEmpty())
        return QDateTime(date, time);
    int offsetSeconds = 0;
    // Group 9 is the sign, which "Z" lacks, so "Z" keeps offset 0. For -05:30 the sum is 18000 +
    // 1800, negated to -19800 seconds.
    if (!match.captured(9).isEmpty()) {
        offsetSeconds = number(10) * 3600 + number(11) * 60;
        if (match.captured(9) == u'-')
            offsetSeconds = -offsetSeconds;
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toLocalTime();
}
