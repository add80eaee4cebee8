#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest the event loop went without turning, from the ticks of a 1 ms timer, and the most
// the process held meanwhile.
class LoopWatch
{
public:
    LoopWatch();

    // The longest stall since the last call, which starts the next phase.
    qint64 takeLongestMs();
    qint64 peakBytes() const { return m_peak; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_peak;
    int m_ticks = 0;
};
