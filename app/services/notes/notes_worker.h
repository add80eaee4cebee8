#pragma once

#include "services/notes/notes_thread_pools.h"

#include <exception>
#include <memory>
#include <optional>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>
#include <type_traits>
#include <variant>

// Runs fn(args...) in a background worker of NotesThreadPools::jobs on copied inputs; its result, or
// the exception it threw, is delivered on the caller's thread. The result is handed over through a
// slot of its own, not through the future, which would copy it.
template <typename Fn, typename... Args> QCoro::Task<std::invoke_result_t<Fn, Args...>> runInWorker(Fn fn, Args... args)
{
    using Result = std::invoke_result_t<Fn, Args...>;
    struct Slot
    {
        std::optional<std::conditional_t<std::is_void_v<Result>, std::monostate, Result>> value;
        std::exception_ptr error;
    };
    const auto slot = std::make_shared<Slot>();
    QFuture<void> future = QtConcurrent::run(&NotesThreadPools::jobs(), [slot, fn, args...] {
        try {
            if constexpr (std::is_void_v<Result>) {
                fn(args...);
                slot->value.emplace();
            } else {
                slot->value.emplace(fn(args...));
            }
        } catch (...) {
            slot->error = std::current_exception();
        }
    });
    co_await future;
    if (slot->error)
        std::rethrow_exception(slot->error);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*slot->value);
}
