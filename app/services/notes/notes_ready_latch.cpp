/*
 * Pairs a flag for late waiters with a signal that resumes those already waiting.
 */
#include "services/notes/notes_ready_latch.h"

#include "signal_wait.h"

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
    SignalWait signal(this, &NotesReadyLatch::done);
    co_await signal;
}
