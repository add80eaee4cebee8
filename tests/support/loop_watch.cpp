/*
 * Measures event loop stalls as the largest gap between two runs of tick(), and samples the
 * process's resident memory on every twentieth one.
 */
#include "loop_watch.h"

#include "resident_memory.h"

#include <algorithm>
#include <utility>

LoopWatch::LoopWatch()
    : m_peak(residentBytes())
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    m_clock.start();
    m_timer.start();
}

qint64 LoopWatch::takeLongestMs()
{
    // Counts the gap still open, whose timer tick has not been delivered yet.
    tick();
    return std::exchange(m_longest, 0);
}

void LoopWatch::tick()
{
    const qint64 now = m_clock.elapsed();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
    if (++m_ticks % 20 == 0)
        m_peak = std::max(m_peak, residentBytes());
}
