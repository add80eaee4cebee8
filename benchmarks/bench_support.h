#pragma once

// What the benchmarks share: running the event loop until a task ends, and the median of runs
// timed up to the next frame.
#include <algorithm>
#include <chrono>
#include <functional>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <vector>

// Runs the event loop until the task ends; with a limit, at most that many milliseconds.
template <typename T> void runUntilDone(QCoro::Task<T> task, int limitMs = -1)
{
    QEventLoop loop;
    bool done = false;
    // Named, not a temporary: the coroutine reads the closure's captures after this statement.
    auto body = [&]() -> QCoro::Task<> {
        co_await task;
        done = true;
        loop.quit();
    };
    auto runner = body();
    if (done)
        return;
    if (limitMs >= 0)
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// The time of the work and of the relayout and paint it asked for, in milliseconds.
inline double framedMilliseconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of `runs` framed runs; prepare (and what it asks for) runs untimed before each.
inline double framedMedian(int runs, const std::function<void()> &work, const std::function<void()> &prepare)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QApplication::processEvents();
        times.push_back(framedMilliseconds(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
