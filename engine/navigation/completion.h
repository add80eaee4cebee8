#pragma once

#include <any>
#include <coroutine>
#include <memory>
#include <optional>

// The one-time outcome of a layer (a route or a snack bar) that a coroutine can await. The waiting
// coroutine resumes on a later turn of the event loop, never inside the call that closed the
// layer, so the closing code finishes before the awaiting screen goes on.
class Completion final
{
public:
    using Result = std::optional<std::any>;

    // Only the first call counts.
    void complete(Result result);
    bool isDone() const { return m_done; }

    struct Awaiter
    {
        std::shared_ptr<Completion> completion;
        bool await_ready() const { return completion->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) { completion->m_waiter = waiter; }
        Result await_resume() const { return completion->m_result; }
    };

private:
    bool m_done = false;
    Result m_result;
    std::coroutine_handle<> m_waiter;
};

// The result as the awaiting caller asked for it; a value of another type counts as none.
template <typename T> std::optional<T> completionValue(const Completion::Result &result)
{
    if (!result)
        return std::nullopt;
    if (const T *value = std::any_cast<T>(&*result))
        return *value;
    return std::nullopt;
}
