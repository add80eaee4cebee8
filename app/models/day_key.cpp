/*
 * Formats dates as day keys and parses them back, checking first the text's shape and then the
 * calendar.
 */
#include "models/day_key.h"

#include <QRegularExpression>

QString dayKey(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> parseDayKey(const QString &key)
{
    static const QRegularExpression shape(QStringLiteral("^(-?\\d{1,6})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern accepts 2025-02-30; only the validity test rejects it.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}
