#include "services/notes/notes_ready_latch.h"

#include <QCoro/QCoroSignal>

void NotesReadyLatch::complete()
{
    if (m_done)
        return;
    m_done = true;
    Q_EMIT done();
}

QCoro::Task<void> NotesReadyLatch::wait()
{
    if (m_done)
        co_return;
    auto signal = qCoro(this, &NotesReadyLatch::done);
    co_await signal;
}
