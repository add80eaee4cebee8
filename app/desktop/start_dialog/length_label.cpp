/*
 * Words a length in hours and minutes, leaving out a zero part: 45 gives "45 min", 120 gives "2
 * hr".
 */
#include "desktop/start_dialog/length_label.h"

QString lengthLabel(int minutes)
{
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (hours == 0)
        return QString::number(rest) + QStringLiteral(" min");
    if (rest > 0)
        return QStringLiteral("%1 hr %2 min").arg(hours).arg(rest);
    return QString::number(hours) + QStringLiteral(" hr");
}
