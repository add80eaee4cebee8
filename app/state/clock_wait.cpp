/*
 * Turns one timeout of a local timer into something a coroutine can await.
 */
#include "state/clock_wait.h"

#include "clock_timer.h"

#include "signal_wait.h"

QCoro::Task<void> clockWait(int ms)
{
    ClockTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(ms);
    // Set up before the start, so the timeout cannot come ahead of the wait.
    SignalWait fired(&timer, &ClockTimer::timeout);
    timer.start();
    co_await fired;
}
