/*
 * Turns a date into zero-padded text: 5 March 2024 gives 2024-03-05.
 */
#include "platform/desktop/desktop_day_key.h"

QString desktopDayKey(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
