#pragma once

#include "desktop/schedule/schedule_tile_rules.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

struct VorezSchedule;

// What the phone form's schedule card and Schedule tab say.
class PhoneScheduleRules final
{
public:
    PhoneScheduleRules() = delete;

    static ScheduleTileStatus status(const VorezSchedule &schedule, const QDateTime &now);
    // By next run from now, earliest first; those without one last.
    static QList<VorezSchedule> sorted(const QList<VorezSchedule> &schedules, const QDateTime &now);
    // The "Vorez schedules" row of the tab.
    static QString tabSubtitle(const QList<VorezSchedule> &schedules, const std::optional<VorezSchedule> &next,
        const std::optional<QDateTime> &nextRun, const QDateTime &now);
};
