#include "navigation/startup_step.h"

#include <exception>

namespace {
QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
} // namespace

QCoro::Task<std::optional<QString>> runStartupStep(std::function<QCoro::Task<void>()> step)
{
    std::exception_ptr error;
    try {
        auto running = step();
        co_await running;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return errorText(error);
    co_return std::nullopt;
}
