#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct VorezSchedule;

enum class ScheduleAction { skip, unskip, edit, saveTemplate, remove };

struct ScheduleTileStatus
{
    enum class Tone { running, warning, muted };
    QString text;
    Tone tone = Tone::muted;
    bool operator==(const ScheduleTileStatus &) const = default;
};

// What a schedule tile says and offers at a given moment, and the order of the list.
class ScheduleTileRules final
{
public:
    ScheduleTileRules() = delete;

    static ScheduleTileStatus status(const VorezSchedule &schedule, const QDateTime &now);
    // Running first, then by next start, then enabled ones that will not run again, then disabled
    // ones; the lower-cased name among equals.
    static QList<VorezSchedule> sorted(const QList<VorezSchedule> &schedules, const QDateTime &now);
    static QList<ScheduleAction> menuActions(const VorezSchedule &schedule, const QDateTime &now);
    static QString actionLabel(ScheduleAction action);
};
