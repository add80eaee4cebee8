#pragma once

#include <exception>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <variant>

// Runs fn(args...) in a short-lived background worker on copied inputs; its result, or the
// exception it threw, is copied back and delivered on the caller's thread.
template <typename Fn, typename... Args> QCoro::Task<std::invoke_result_t<Fn, Args...>> runInWorker(Fn fn, Args... args)
{
    using Result = std::invoke_result_t<Fn, Args...>;
    using Outcome = std::variant<Result, std::exception_ptr>;
    QFuture<Outcome> future = QtConcurrent::run([fn, args...]() -> Outcome {
        try {
            return Outcome(std::in_place_index<0>, fn(args...));
        } catch (...) {
            return Outcome(std::in_place_index<1>, std::current_exception());
        }
    });
    Outcome outcome = co_await future;
    if (outcome.index() == 1)
        std::rethrow_exception(std::get<1>(outcome));
    co_return std::get<0>(std::move(outcome));
}
