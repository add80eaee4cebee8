#pragma once

#include "signal_wait.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>

// Waits for a task at most a time limit: none when the limit passed first (the task still runs
// to its end). The task's error is rethrown.
class TimeLimitSignal final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void settled();
};

namespace time_limited {

template <typename T> struct State
{
    TimeLimitSignal signal;
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T> QCoro::Task<void> watch(std::shared_ptr<State<T>> state, QCoro::Task<T> task)
{
    try {
        state->value.emplace(co_await task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    Q_EMIT state->signal.settled();
}

} // namespace time_limited

template <typename T>
QCoro::Task<std::optional<T>> withinTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto state = std::make_shared<time_limited::State<T>>();
    time_limited::watch(state, std::move(task)); // detached; holds the state
    if (!state->done) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &state->signal, &TimeLimitSignal::settled);
        timer.start(limit);
        SignalWait settled(&state->signal, &TimeLimitSignal::settled);
        co_await settled;
    }
    if (state->error)
        std::rethrow_exception(state->error);
    co_return state->done ? state->value : std::nullopt;
}
