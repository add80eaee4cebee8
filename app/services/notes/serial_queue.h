#pragma once

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <QCoro/QCoroTask>
#include <type_traits>

// One chain of asynchronous jobs: a job starts only after every job added before it has finished,
// successfully or not. A job's error reaches only its own caller.
class SerialQueue final
{
public:
    SerialQueue() = default;
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    template <typename T> QCoro::Task<T> add(std::function<QCoro::Task<T>()> job)
    {
        const std::shared_ptr<State> state = m_state;
        Turn turn{state}; // its own statement: g++ 12 destroys temporaries in a co_await twice
        co_await turn;
        const Release release{state};
        auto task = job();
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            co_return co_await task;
    }

private:
    struct State
    {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

    struct Turn
    {
        std::shared_ptr<State> state;
        bool await_ready() const
        {
            if (state->busy)
                return false;
            state->busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> handle) const { state->waiting.push_back(handle); }
        void await_resume() const { }
    };

    // Hands the turn to the next waiting job, or frees the queue; runs also when a job throws.
    struct Release
    {
        std::shared_ptr<State> state;
        ~Release()
        {
            if (state->waiting.empty()) {
                state->busy = false;
                return;
            }
            const auto next = state->waiting.front();
            state->waiting.pop_front();
            next.resume();
        }
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
