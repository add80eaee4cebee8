#pragma once

#include "models/vorez_schedule.h"

#include <optional>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the schedule editor holds while the user edits: filled once from a schedule, changed only
// by the editor, checked and turned into the record to save.
struct ScheduleDraft
{
    QString name;
    QString iconKey;
    QTime start;
    QTime end;
    ScheduleRepeat repeat = ScheduleRepeat::weekdays;
    VorezSchedule::DayFlags customDays{};
    std::optional<QDate> onceDate;
    bool useDistractionList = true;
    QStringList packages;
    VorezMode mode = VorezMode::force;
    bool phoneOnly = false;
    std::optional<QString> learningTopic;
    bool remindBefore = true;

    static ScheduleDraft from(const VorezSchedule &schedule);

    // The first rule that fails, in the editor's order, or none.
    std::optional<QString> validate(const QDateTime &now) const;
    // The given schedule with the edited values; id, template, run marks and creation stay (the
    // service drops a pending skip on update).
    VorezSchedule applyTo(const VorezSchedule &base, bool enabled) const;

    int durationMinutes() const;
    // "1h 30m locked", "9h 0m locked • ends the next day", "45m locked"; or the red line for a
    // window with equal times.
    QString durationLine() const;
    bool emptyWindow() const { return start == end; }
    // "Tue, 5/3/2025", or "Pick a date".
    QString onceDateLabel() const;
};
