/*
 * Writes minutes with the hours split off from 60 up; a negative number stays in minutes, so -90
 * gives -90m.
 */
#include "models/minutes_text.h"

QString formatMinutes(qint64 minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + u'm';
}
