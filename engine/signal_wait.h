#pragma once

#ifndef Q_MOC_RUN // moc cannot read the coroutine and concepts headers
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <QObject>

namespace signal_wait {
struct State;
void settle(const std::weak_ptr<State> &state, bool emitted);
} // namespace signal_wait

// Awaits one emission of a signal, or the time limit when one is given: true when the signal
// came. The awaiting coroutine resumes on a later turn of the event loop, never inside the
// emission: the emitting code (and Qt's delivery around it) finishes first, and whatever it
// touches stays alive until then, so the coroutine may end and free anything at once. An
// emission between construction and the co_await counts. The sender lives in the awaiting
// thread; its destruction ends the wait with false, so a waiter never outlives its sender
// suspended, and checks that whatever it goes on to touch still exists.
//
//     SignalWait finished(this, &SettingsStore::writeFinished); // its own statement (g++ 12)
//     co_await finished;
//
// Copies share one wait (g++ 12 copies an awaited lvalue).
class SignalWait final
{
public:
    template <typename Sender, typename Signal>
    SignalWait(const Sender *sender, Signal signal, std::optional<std::chrono::milliseconds> limit = std::nullopt)
        : SignalWait(limit)
    {
        if (!sender)
            return;
        // Direct: the emission only records and disconnects; the resume is posted.
        const std::weak_ptr weak(m_state);
        connectTo(QObject::connect(
                      sender, signal, sender, [weak] { signal_wait::settle(weak, true); }, Qt::DirectConnection),
            QObject::connect(
                sender, &QObject::destroyed, sender, [weak] { signal_wait::settle(weak, false); },
                Qt::DirectConnection));
    }

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter);
    bool await_resume() const;

private:
    explicit SignalWait(std::optional<std::chrono::milliseconds> limit);
    void connectTo(QMetaObject::Connection signal, QMetaObject::Connection destroyed);

    std::shared_ptr<signal_wait::State> m_state;
};
#endif
