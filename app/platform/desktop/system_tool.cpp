#include "platform/desktop/system_tool.h"

#include "signal_wait.h"

#include <chrono>
#include <QProcess>

QCoro::Task<std::optional<system_tool::Result>> system_tool::run(QString program, QStringList arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Started synchronously: the awaited start waits its whole time limit when the tool is missing,
    // while this returns at once on a failed start and within milliseconds on a good one.
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(startLimitMs))
        co_return std::nullopt;
    SignalWait finished(&process, &QProcess::finished, std::chrono::milliseconds(timeLimitMs));
    if (!co_await finished || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished(1000);
        co_return std::nullopt;
    }
    co_return Result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}
