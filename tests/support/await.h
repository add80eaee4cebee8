#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

namespace detail {
// A task that misses its deadline still holds references into the test: end the run loudly.
[[noreturn]] inline void awaitTimedOut(std::chrono::milliseconds deadline)
{
    ADD_FAILURE() << "operation did not finish within " << deadline.count() << " ms";
    std::fprintf(
        stderr, "awaitOrFail: operation did not finish within %lld ms\n", static_cast<long long>(deadline.count()));
    std::fflush(stderr);
    std::_Exit(1);
}
} // namespace detail

// Runs the event loop until the task finishes; the deadline is a safety net, not test logic.
template <typename T> T awaitOrFail(QCoro::Task<T> task, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    QEventLoop loop;
    bool done = false;
    std::optional<T> result;
    // The closure must outlive the coroutine that reads its captures.
    auto body = [&]() -> QCoro::Task<void> {
        result.emplace(co_await task);
        done = true;
        loop.quit();
    };
    auto runner = body();
    if (!done) {
        QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        detail::awaitTimedOut(deadline);
    return std::move(*result);
}

inline void awaitOrFail(QCoro::Task<void> task, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    QEventLoop loop;
    bool done = false;
    auto body = [&]() -> QCoro::Task<void> {
        co_await task;
        done = true;
        loop.quit();
    };
    auto runner = body();
    if (!done) {
        QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        detail::awaitTimedOut(deadline);
}

// Runs the event loop until the condition holds; false when the deadline passes first.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(deadline);
    while (!condition()) {
        if (!timer.isActive())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}
