/*
 * Runs a timer on a QTimer or, while a ManualClock is installed, through ManualClockTimers. start
 * picks the path and records it in m_manual; stop, isActive and remainingTime follow that record,
 * not the clock installed at the moment.
 */
#include "clock_timer.h"

#include "clock.h"
#include "manual_clock_timers.h"

#include <algorithm>
#include <QTimer>

ClockTimer::ClockTimer(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
}

ClockTimer::~ClockTimer()
{
    stop();
}

void ClockTimer::setInterval(int ms)
{
    m_interval = std::max(ms, 0);
    if (isActive())
        start();
}

void ClockTimer::setSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
    m_timer->setSingleShot(singleShot);
}

void ClockTimer::setTimerType(Qt::TimerType type)
{
    m_type = type;
}

bool ClockTimer::isActive() const
{
    return m_manual ? ManualClockTimers::isArmed(*this) : m_timer->isActive();
}

int ClockTimer::remainingTime() const
{
    if (!m_manual)
        return m_timer->remainingTime();
    const auto left = ManualClockTimers::remaining(*this);
    return left ? int(*left) : -1;
}

void ClockTimer::start()
{
    // Must run before m_manual changes, because stop uses the old value to decide whether the
    // timer has to be disarmed. Otherwise a timer armed under a ManualClock would stay armed after
    // a restart under the system clock.
    stop();
    const ManualClock *manual = ManualClockTimers::installedClock();
    m_manual = manual != nullptr;
    if (manual) {
        ManualClockTimers::arm(*this, *manual);
        return;
    }
    m_timer->setTimerType(m_type);
    m_timer->start(m_interval);
}

void ClockTimer::start(int ms)
{
    m_interval = std::max(ms, 0);
    start();
}

void ClockTimer::stop()
{
    if (m_manual)
        ManualClockTimers::disarm(*this);
    m_timer->stop();
}
