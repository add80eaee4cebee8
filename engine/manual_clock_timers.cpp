#include "manual_clock_timers.h"

#include "clock.h"
#include "clock_timer.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

struct ArmedTimer
{
    ClockTimer *timer;
    const ManualClock *clock;
    qint64 due;
    quint64 startOrder;
};

// Few timers run in a test at once: a list scanned in full is plenty.
std::vector<ArmedTimer> &armedTimers()
{
    static std::vector<ArmedTimer> armed;
    return armed;
}

// A zero interval (QTimer's "on the next turn of the loop") counts as 1 ms, or a repeating timer
// would fire forever within one advance.
qint64 period(const ClockTimer &timer)
{
    return std::max(timer.interval(), 1);
}

std::vector<ArmedTimer>::iterator findArmed(const ClockTimer &timer)
{
    auto &armed = armedTimers();
    return std::find_if(armed.begin(), armed.end(), [&](const ArmedTimer &each) { return each.timer == &timer; });
}

} // namespace

namespace ManualClockTimers {

void arm(ClockTimer &timer, const ManualClock &clock)
{
    static quint64 nextStartOrder = 0;
    disarm(timer);
    armedTimers().push_back({&timer, &clock, clock.monotonicMs() + period(timer), nextStartOrder++});
}

void disarm(const ClockTimer &timer)
{
    const auto found = findArmed(timer);
    if (found != armedTimers().end())
        armedTimers().erase(found);
}

bool isArmed(const ClockTimer &timer)
{
    return findArmed(timer) != armedTimers().end();
}

std::optional<qint64> remaining(const ClockTimer &timer)
{
    const auto found = findArmed(timer);
    if (found == armedTimers().end())
        return std::nullopt;
    return std::max<qint64>(0, found->due - found->clock->monotonicMs());
}

void fireDue(const ManualClock &clock, qint64 end, const std::function<void(qint64)> &moveTo)
{
    // Callbacks may start, stop or delete any timer, so the list is searched again after each one.
    for (;;) {
        auto &armed = armedTimers();
        auto next = armed.end();
        for (auto it = armed.begin(); it != armed.end(); ++it) {
            if (it->clock != &clock || it->due > end)
                continue;
            if (next == armed.end() || std::tie(it->due, it->startOrder) < std::tie(next->due, next->startOrder))
                next = it;
        }
        if (next == armed.end())
            return;
        ClockTimer *timer = next->timer;
        moveTo(next->due);
        // As with QTimer, a callback sees a single shot inactive and a repeating timer already due a
        // period later.
        if (timer->isSingleShot())
            armed.erase(next);
        else
            next->due += period(*timer);
        Q_EMIT timer->timeout();
    }
}

void forget(const ManualClock &clock)
{
    std::erase_if(armedTimers(), [&](const ArmedTimer &each) { return each.clock == &clock; });
}

} // namespace ManualClockTimers
