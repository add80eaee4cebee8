#include "platform/desktop/step_queue.h"

#include "debug_log.h"

#include "signal_wait.h"
#include <exception>
#include <QPointer>

StepQueue::StepQueue(QString errorPrefix, QObject *parent)
    : QObject(parent)
    , m_errorPrefix(std::move(errorPrefix))
{ }

QCoro::Task<void> StepQueue::run(Step step)
{
    const QPointer<StepQueue> self(this); // its owner may be gone when a step ends
    const quint64 ticket = m_nextTicket++;
    while (ticket != m_serving) {
        SignalWait turn(this, &StepQueue::advanced);
        co_await turn;
        if (!self)
            co_return; // the queue went before this step's turn: it never runs
    }
    try {
        auto running = step();
        co_await std::move(running);
    } catch (const std::exception &error) {
        if (self)
            debugLog(m_errorPrefix + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    ++m_serving;
    Q_EMIT advanced();
}
