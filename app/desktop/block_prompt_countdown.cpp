/*
 * Counts a wait down in fixed 100 ms steps, adding one step per tick instead of measuring the time
 * passed.
 */
#include "desktop/block_prompt_countdown.h"

#include <algorithm>

BlockPromptCountdown::BlockPromptCountdown(int waitMs, QObject *parent)
    : QObject(parent)
    , m_waitMs(waitMs)
{
    m_timer.setInterval(stepMs);
    connect(&m_timer, &ClockTimer::timeout, this, &BlockPromptCountdown::tick);
}

void BlockPromptCountdown::start()
{
    m_timer.start();
}

void BlockPromptCountdown::tick()
{
    if (isDone())
        return;
    m_elapsedMs += stepMs;
    // The final step still emits, so listeners get to see isDone() turn true.
    if (isDone())
        m_timer.stop();
    Q_EMIT ticked();
}

int BlockPromptCountdown::leftMs() const
{
    return std::max(0, m_waitMs - m_elapsedMs);
}
