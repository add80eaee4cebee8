#pragma once

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

// Runs one step of the start-up and gives the text of the error it threw, or none once it
// completed, so one failing step never stops the next.
QCoro::Task<std::optional<QString>> runStartupStep(std::function<QCoro::Task<void>()> step);
