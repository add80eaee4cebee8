/*
 * Turns any exception from creating or awaiting the step's task into text; the step is held by
 * value, so its captures outlive a suspension.
 */
#include "navigation/startup_step.h"

#include "error_text.h"

#include <exception>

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
