#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// "Delete schedule?": true only when the user presses "Delete"; Escape, a click outside and
// "Cancel" keep the schedule. The name is shown as stored, even when blank.
QCoro::Task<bool> confirmScheduleDelete(QWidget *context, QString storedName);
