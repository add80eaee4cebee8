/*
 * Splits seconds into clock fields and puts the hours in front only when there are any, so 65
 * gives 01:05 and 3661 gives 1:01:01.
 */
#include "format_countdown.h"

QString formatCountdown(qint64 seconds)
{
    const qint64 whole = qMax<qint64>(0, seconds);
    const qint64 hours = whole / 3600;
    const QString minutesAndRest = QStringLiteral("%1:%2")
                                       .arg((whole % 3600) / 60, 2, 10, QLatin1Char('0'))
                                       .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return hours == 0 ? minutesAndRest : QString::number(hours) + QLatin1Char(':') + minutesAndRest;
}
