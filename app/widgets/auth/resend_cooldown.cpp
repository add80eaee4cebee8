/*
 * Counts down from a start time on the monotonic clock, using the timer only to look again.
 */
#include "resend_cooldown.h"

#include "clock.h"

ResendCooldown::ResendCooldown(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("resend_cooldown"));
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ResendCooldown::tick);
}

void ResendCooldown::start(int seconds)
{
    m_timer.stop();
    m_startedMs = Clock::monotonicMs();
    m_seconds = std::max(0, seconds);
    m_secondsLeft = m_seconds;
    if (m_secondsLeft > 0)
        m_timer.start();
    Q_EMIT changed(m_secondsLeft);
}

void ResendCooldown::tick()
{
    if (!m_timer.isActive())
        return;
    // Measured from the start, so late ticks don't stretch the wait: 3.4 s into 60 leaves 57.
    const qint64 elapsed = (Clock::monotonicMs() - m_startedMs) / 1000;
    const int left = static_cast<int>(std::max<qint64>(0, m_seconds - elapsed));
    if (left == 0)
        m_timer.stop();
    if (left != m_secondsLeft) {
        m_secondsLeft = left;
        Q_EMIT changed(m_secondsLeft);
    }
}
