/*
 * Wraps a task in a coroutine that catches whatever it throws and logs it.
 */
#include "state/guarded_task.h"

#include "debug_log.h"

#include <exception>

QCoro::Task<void> guarded(QCoro::Task<void> task, QString prefix)
{
    try {
        co_await task;
    } catch (const std::exception &error) {
        debugLog(prefix + QString::fromUtf8(error.what()));
    } catch (...) {
        // A thrown value that is not a std::exception carries no text to show.
        debugLog(prefix + QStringLiteral("unknown error"));
    }
}
