#pragma once

#include "desktop/schedule/schedule_tile_rules.h"
#include "models/vorez_schedule.h"

#include <functional>
#include <QCoro/QCoroTask>

class QWidget;
class VorezScheduleService;

// One action of a schedule's menu, the same in both forms: skip, undo, edit (through the given
// opener), save as template with its notice, delete after the dialog. A running session is left
// as it is.
QCoro::Task<void> runScheduleAction(QWidget *context, VorezScheduleService &service, VorezSchedule schedule,
    ScheduleAction action, std::function<void(const VorezSchedule &)> edit);
