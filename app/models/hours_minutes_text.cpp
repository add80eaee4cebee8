/*
 * Drops whichever part is zero, so 45 gives 45m, 120 gives 2h and 0 gives 0m.
 */
#include "models/hours_minutes_text.h"

QString hoursMinutesText(int minutes)
{
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours == 0)
        return QString::number(rest) + u'm';
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QStringLiteral("%1h %2m").arg(hours).arg(rest);
}
