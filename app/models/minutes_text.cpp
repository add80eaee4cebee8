#include "models/minutes_text.h"

QString formatMinutes(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + u'm';
}
