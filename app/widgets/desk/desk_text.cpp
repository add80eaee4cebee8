/*
 * Formats clock times and durations as short strings and supplies the button font. deskClock keeps
 * its results per thread, so no lock is needed.
 */
#include "desk_text.h"

#include "clock.h"
#include "platform/clock_format.h"
#include "ui/fonts.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

QString deskClock(qint64 instant)
{
    // A running session's views show the same few clock times every second.
    thread_local LocalTimeSpan span;
    thread_local bool uses24Hour = false;
    thread_local QLocale locale;
    thread_local QHash<qint64, QString> texts;
    // Any of the three changes can alter every cached text, so the whole cache goes. The format
    // and the locale are both stored anew, whichever test failed.
    if (!span.holdsAt(Clock::nowMs()) || uses24Hour != ClockFormat::instance().uses24Hour() || locale != QLocale()) {
        texts.clear();
        uses24Hour = ClockFormat::instance().uses24Hour();
        locale = QLocale();
    }
    auto found = texts.constFind(instant);
    if (found == texts.cend())
        found = texts.insert(instant, ClockFormat::text(QDateTime::fromMSecsSinceEpoch(instant).time()));
    // Returned by value, so a later clear cannot affect the caller.
    return *found;
}

QString deskMinutes(int minutes)
{
    // Negative values also end here. Further down, 125 splits into 2 and 5 and gives "2h 05m".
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
    // Fonts::text takes the size first, the reverse of this function; swapped numbers would still
    // compile.
    return Fonts::text(size, weight);
}
