#pragma once

#include "await.h"

#include <exception>
#include <gtest/gtest.h>
#include <optional>

// A task's error, caught inside the coroutine (awaitOrFail does not pass errors on).
struct TaskFailure
{
    std::exception_ptr error;
};

template <typename T> QCoro::Task<TaskFailure> failureOf(QCoro::Task<T> task, std::optional<T> *value)
{
    TaskFailure failure;
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            value->emplace(co_await task);
    } catch (...) {
        failure.error = std::current_exception();
    }
    co_return failure;
}

template <typename T> std::exception_ptr awaitFailure(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        return awaitOrFail(failureOf<void>(std::move(task), nullptr)).error;
    } else {
        std::optional<T> ignored;
        return awaitOrFail(failureOf<T>(std::move(task), &ignored)).error;
    }
}

// The error of type E the task failed with; none (and a test failure) otherwise.
template <typename E, typename T> std::optional<E> awaitThrows(QCoro::Task<T> task)
{
    const std::exception_ptr error = awaitFailure(std::move(task));
    if (!error) {
        ADD_FAILURE() << "the operation succeeded";
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const E &expected) {
        return expected;
    } catch (const std::exception &other) {
        ADD_FAILURE() << "failed with another error: " << other.what();
    } catch (...) {
        ADD_FAILURE() << "failed with an unknown error";
    }
    return std::nullopt;
}

// Awaits a task that must succeed; its error is rethrown here instead of hanging the run.
template <typename T> T awaitOk(QCoro::Task<T> task)
{
    std::optional<T> value;
    const TaskFailure failure = awaitOrFail(failureOf<T>(std::move(task), &value));
    if (failure.error)
        std::rethrow_exception(failure.error);
    return std::move(*value);
}

inline void awaitOk(QCoro::Task<void> task)
{
    if (const std::exception_ptr error = awaitFailure(std::move(task)))
        std::rethrow_exception(error);
}
