#pragma once

#include "desktop/schedule/schedule_tile_rules.h"
#include "models/vorez_schedule.h"

#include <functional>
#include <QCoro/QCoroTask>

class QDateTime;
class QWidget;
class VorezScheduleService;

// One action of a schedule's menu, the same in both forms: skip, undo, edit (through the given
// opener), save as template with its notice, delete after the dialog. A running session is left
// as it is.
QCoro::Task<void> runScheduleAction(QWidget *context, VorezScheduleService &service, VorezSchedule schedule,
    ScheduleAction action, std::function<void(const VorezSchedule &)> edit);

// Shows a schedule's menu under the anchor and runs the chosen action as above, while the context
// lives. shown runs as soon as the menu is the top route.
QCoro::Task<void> chooseScheduleAction(QWidget *context, QWidget *anchor, const QString &menuKey,
    VorezScheduleService &service, VorezSchedule schedule, std::function<void()> shown,
    std::function<void(const VorezSchedule &)> edit);

// A schedule started from scratch: 9:00 to 11:00, named by the moment it was made.
VorezSchedule blankSchedule(const QDateTime &now);
