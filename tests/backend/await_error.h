#pragma once

#include "await.h"

#include <exception>
#include <QCoro/QCoroTask>

namespace detail {
// A task cannot give an exception_ptr itself (its promise holds one beside the value).
struct CaughtError
{
    std::exception_ptr error;
};

template <typename T> QCoro::Task<CaughtError> catchError(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        co_return CaughtError{std::current_exception()};
    }
    co_return CaughtError{};
}
} // namespace detail

// awaitOrFail cannot carry an error out of a task: this gives the task's error, or null.
template <typename T> std::exception_ptr awaitError(QCoro::Task<T> task)
{
    return awaitOrFail(detail::catchError(std::move(task))).error;
}

// The task's error as Error; a failure of the test when it ends otherwise.
template <typename Error, typename T> Error expectThrow(QCoro::Task<T> task)
{
    const std::exception_ptr error = awaitError(std::move(task));
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Error &expected) {
        return expected;
    } catch (...) { }
    ADD_FAILURE() << "the expected error was not thrown";
    throw std::logic_error("the expected error was not thrown");
}
