/*
 * Serves wall and monotonic time from one replaceable source. Clock's methods read the pointer
 * held by current(), which starts at the system clock; a ManualClock installs itself there when
 * built and restores the system clock when destroyed.
 */
#include "clock.h"

#include "manual_clock_timers.h"

#include <algorithm>
#include <QByteArray>
#include <QElapsedTimer>

namespace {

class SystemClock final : public ClockSource
{
public:
    SystemClock() { m_timer.start(); }
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 monotonicMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

const ClockSource &systemClock()
{
    static const SystemClock system;
    return system;
}

// Returns the pointer by reference so that setSource can assign through it.
const ClockSource *&current()
{
    static const ClockSource *source = &systemClock();
    return source;
}

} // namespace

QDateTime Clock::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}
qint64 Clock::nowMs()
{
    return current()->nowMs();
}
QDate Clock::today()
{
    // The views ask for the date several times a second; it holds until its local day ends.
    thread_local LocalTimeSpan span;
    thread_local QDate date;
    const qint64 ms = nowMs();
    if (!span.holdsAt(ms)) {
        date = QDateTime::fromMSecsSinceEpoch(ms).date();
        // holdsAt has already opened a span of one minute, and this cuts it at the next day's
        // start: opened at 23:59:30, it lasts 30 seconds. startOfDay also copes with days that
        // have no midnight.
        span.endBy(date.addDays(1).startOfDay().toMSecsSinceEpoch());
    }
    return date;
}
qint64 Clock::monotonicMs()
{
    return current()->monotonicMs();
}
bool LocalTimeSpan::holdsAt(qint64 ms)
{
    QByteArray zone = qgetenv("TZ");
    // The lower bound catches a clock that was set back. Both bounds start at 0, so the first call
    // always opens a new span.
    if (ms >= m_from && ms < m_until && zone == m_zone)
        return true;
    m_from = ms;
    m_until = ms + 60'000;
    m_zone = std::move(zone);
    return false;
}
void LocalTimeSpan::endBy(qint64 ms)
{
    m_until = std::min(m_until, ms);
}
void Clock::setSource(const ClockSource *source)
{
    current() = source ? source : &systemClock();
}

const ManualClock *ManualClockTimers::installedClock()
{
    // Gives null while the system clock or another kind of source is installed.
    return dynamic_cast<const ManualClock *>(current());
}

ManualClock::ManualClock(const QDateTime &start)
    : m_nowMs(start.toMSecsSinceEpoch())
{
    Clock::setSource(this);
}

ManualClock::~ManualClock()
{
    ManualClockTimers::forget(*this);
    Clock::setSource(nullptr);
}

void ManualClock::set(const QDateTime &when)
{
    m_nowMs = when.toMSecsSinceEpoch();
}

void ManualClock::advance(qint64 ms)
{
    const qint64 end = m_monotonicMs + ms;
    // Wall time moves by the same steps, so a timer's callback sees both clocks at its due time.
    const auto moveTo = [this](qint64 monotonic) {
        m_nowMs += monotonic - m_monotonicMs;
        m_monotonicMs = monotonic;
    };
    ManualClockTimers::fireDue(*this, end, moveTo);
    // Covers the time left after the last due timer, or the whole step when none is due.
    moveTo(end);
}
