#include "desk_text.h"

#include "platform/clock_format.h"
#include "ui/fonts.h"

#include <QDateTime>

QString deskClock(qint64 instant)
{
    return ClockFormat::text(QDateTime::fromMSecsSinceEpoch(instant).time());
}

QString deskMinutes(int minutes)
{
    if (minutes < 1)
        return QStringLiteral("0m");
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours == 0)
        return QString::number(rest) + QLatin1Char('m');
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QStringLiteral("%1h %2m").arg(hours).arg(rest, 2, 10, QLatin1Char('0'));
}

QFont deskButtonText(int weight, double size)
{
    return Fonts::text(size, weight);
}
