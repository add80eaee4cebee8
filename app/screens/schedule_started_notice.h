#pragma once

#include <QString>
#include <QStringList>

struct VorezSchedule;

// The desktop notice for a schedule that started a session in the background.
struct ScheduleStartedNotice
{
    QString title;
    QString body;

    bool operator==(const ScheduleStartedNotice &) const = default;
};

// programs: the display names of what the schedule blocks, in order; until: the window's end as
// the clock shows it.
ScheduleStartedNotice scheduleStartedNotice(
    const VorezSchedule &schedule, const QStringList &programs, const QString &until);
