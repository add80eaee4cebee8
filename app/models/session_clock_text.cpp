#include "models/session_clock_text.h"

#include <QDateTime>
#include <QLocale>

QString sessionClockText(qint64 epochMs)
{
    // The C locale's markers, so the text stays "AM" and "PM" in any default locale.
    return QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(epochMs).time(), QStringLiteral("h:mm AP"));
}
