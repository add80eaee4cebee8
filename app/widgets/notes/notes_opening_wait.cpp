/*
 * Times how long a store stays closed and signals once when the wait is over.
 */
#include "widgets/notes/notes_opening_wait.h"

#include "clock_timer.h"

NotesOpeningWait::NotesOpeningWait(QObject *parent)
    : QObject(parent)
    , m_timer(new ClockTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(waitMs);
    connect(m_timer, &ClockTimer::timeout, this, [this] {
        // Set before the signal, so a slot that asks ranOut() already gets true.
        m_ranOut = true;
        Q_EMIT runOut();
    });
}

void NotesOpeningWait::follow(NotesStatus status)
{
    if (status != NotesStatus::closed) {
        m_timer->stop();
        m_ranOut = false;
        return;
    }
    // Repeated closed reports neither restart a running wait nor begin a second one after it ran
    // out.
    if (!m_timer->isActive() && !m_ranOut)
        m_timer->start();
}
