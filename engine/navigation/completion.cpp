/*
 * Keeps the first outcome and queues the waiting coroutine's resumption, clearing the stored
 * handle so it is resumed once.
 */
#include "completion.h"

#include <QCoreApplication>
#include <QMetaObject>

void Completion::complete(Result result)
{
    if (m_done)
        return;
    m_done = true;
    m_result = std::move(result);
    if (const auto waiter = std::exchange(m_waiter, {})) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
    }
}
