#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Awaits the task and writes its failure to the debug log as the prefix and the error's text, so
// a task that is started without being awaited can never end the program.
QCoro::Task<void> guarded(QCoro::Task<void> task, QString prefix);
