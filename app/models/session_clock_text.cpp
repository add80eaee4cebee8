/*
 * Turns an epoch instant into local clock text by way of the schedule's formatter.
 */
#include "models/session_clock_text.h"

#include "models/vorez_schedule.h"

#include <QDateTime>

QString sessionClockText(qint64 epochMs)
{
    return VorezSchedule::formatTime(QDateTime::fromMSecsSinceEpoch(epochMs).time());
}
