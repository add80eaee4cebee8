#include "platform/desktop/step_queue.h"

#include "debug_log.h"

#include <exception>
#include <QCoro/QCoroSignal>

StepQueue::StepQueue(QString errorPrefix, QObject *parent)
    : QObject(parent)
    , m_errorPrefix(std::move(errorPrefix))
{ }

QCoro::Task<void> StepQueue::run(Step step)
{
    const quint64 ticket = m_nextTicket++;
    while (ticket != m_serving) {
        auto turn = qCoro(this, &StepQueue::advanced);
        co_await std::move(turn);
    }
    try {
        auto running = step();
        co_await std::move(running);
    } catch (const std::exception &error) {
        debugLog(m_errorPrefix + QString::fromUtf8(error.what()));
    }
    ++m_serving;
    Q_EMIT advanced();
}
