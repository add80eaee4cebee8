#pragma once

#include "json.h"
#include "models/vorez_schedule.h"

#include <optional>
#include <QString>
#include <QTime>

// A ready-made schedule shape. It carries no blocking choice and no run state: a schedule made
// from it always blocks the user's distraction list.
struct ScheduleTemplate
{
    QString id;
    QString name;
    QString iconKey = QStringLiteral("target");
    QString tagline;
    QTime start;
    QTime end;
    ScheduleRepeat repeat = ScheduleRepeat::weekdays;
    std::optional<VorezSchedule::DayFlags> customDays; // custom templates only
    VorezMode mode = VorezMode::force;
    bool phoneOnly = false;
    std::optional<QString> learningTopic;
    bool remindBefore = true;
    bool builtIn = false;

    // A user template; none when the entry cannot be read (as for VorezSchedule::fromJson).
    static std::optional<ScheduleTemplate> fromJson(const Json &map);
    // The user's templates only are stored, so builtIn is not written.
    Json toJson() const;

    static ScheduleTemplate fromSchedule(const VorezSchedule &schedule);
    VorezSchedule toSchedule() const;
};
