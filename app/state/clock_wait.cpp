#include "state/clock_wait.h"

#include "clock_timer.h"

#include <QCoro/QCoroSignal>

QCoro::Task<void> clockWait(int ms)
{
    ClockTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(ms);
    auto fired = qCoro(&timer, &ClockTimer::timeout);
    timer.start();
    co_await fired;
}
