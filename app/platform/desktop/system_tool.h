#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// Runs the tools that read and write the system proxy setting, with an argument list and never
// through a shell.
namespace system_tool {

inline constexpr int timeLimitMs = 5000;
inline constexpr int startLimitMs = 2000;

struct Result
{
    int exitCode = -1;
    QString output;
};

// None when the tool could not be started, crashed or did not finish in time.
QCoro::Task<std::optional<Result>> run(QString program, QStringList arguments);

} // namespace system_tool
