#pragma once

#include "desktop/schedule/schedule_tile_rules.h"
#include "models/vorez_schedule.h"

#include <functional>
#include <QCoro/QCoroTask>

class QDateTime;
class QWidget;
class VorezScheduleService;
struct MenuItem;

// One action of a schedule's menu, the same in both forms: skip, undo, edit (through the given
// opener), save as template with its notice, delete after the dialog. A running session is left
// as it is.
QCoro::Task<void> runScheduleAction(QWidget *context, VorezScheduleService &service, VorezSchedule schedule,
    ScheduleAction action, std::function<void(const VorezSchedule &)> edit);

// The rows of a schedule's menu at the moment, each valued with its action.
QList<MenuItem> scheduleActionItems(const VorezSchedule &schedule, const QDateTime &now);

// A schedule started from scratch: 9:00 to 11:00, named by the moment it was made.
VorezSchedule blankSchedule(const QDateTime &now);
