#pragma once

#include <QDateTime>
#include <QString>

// The two texts that name when the next scheduled session starts: the day ("Today", "Tue",
// "14/3") and the time until it ("in 45m", "tomorrow"). The next-session card and the schedule
// views share them. Without `now` they read the engine's clock.
class NextVorezLabels final
{
public:
    NextVorezLabels() = delete;

    // By local calendar days from now's date to the time's date, so a day of 23 or 25 hours
    // still counts as one.
    static QString dayLabel(const QDateTime &time);
    static QString dayLabel(const QDateTime &time, const QDateTime &now);

    // By the time that elapses until then.
    static QString relativeLabel(const QDateTime &time);
    static QString relativeLabel(const QDateTime &time, const QDateTime &now);
};
