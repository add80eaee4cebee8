#include "signal_wait.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

// Held by the waits and by a posted resume, never by the sender or the timer: it ends outside
// any emission.
struct signal_wait::State
{
    QMetaObject::Connection connection;
    QMetaObject::Connection destroyed;
    std::unique_ptr<QTimer> limit;
    std::coroutine_handle<> waiter;
    bool settled = false;
    bool emitted = false;

    ~State()
    {
        QObject::disconnect(connection);
        QObject::disconnect(destroyed);
    }
};

void signal_wait::settle(const std::weak_ptr<State> &weak, bool emitted)
{
    const auto state = weak.lock();
    if (!state || state->settled)
        return;
    state->settled = true;
    state->emitted = emitted;
    QObject::disconnect(state->connection);
    QObject::disconnect(state->destroyed);
    if (state->limit)
        state->limit->stop();
    // Without an application (a sender destroyed after it) there is no loop to resume on.
    if (!state->waiter || !QCoreApplication::instance())
        return;
    // The posted call holds the state, so nothing the emission or the timer reads is freed before
    // it returns, whatever the resumed coroutine ends.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [state] { std::exchange(state->waiter, {}).resume(); }, Qt::QueuedConnection);
}

SignalWait::SignalWait(std::optional<std::chrono::milliseconds> limit)
    : m_state(std::make_shared<signal_wait::State>())
{
    if (!limit)
        return;
    m_state->limit = std::make_unique<QTimer>();
    m_state->limit->setSingleShot(true);
    QObject::connect(m_state->limit.get(), &QTimer::timeout, m_state->limit.get(),
        [state = std::weak_ptr(m_state)] { signal_wait::settle(state, false); });
    m_state->limit->start(*limit);
}

void SignalWait::connectTo(QMetaObject::Connection signal, QMetaObject::Connection destroyed)
{
    m_state->connection = std::move(signal);
    m_state->destroyed = std::move(destroyed);
}

bool SignalWait::await_ready() const
{
    return m_state->settled;
}

void SignalWait::await_suspend(std::coroutine_handle<> waiter)
{
    m_state->waiter = waiter;
}

bool SignalWait::await_resume() const
{
    return m_state->emitted;
}
