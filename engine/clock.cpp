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
    // Each conversion to local time makes the C library look at the time zone file again, and the
    // views ask for the date several times a second. A date holds until its local day ends; it is
    // worked out again after a minute at most, and at once when the process's zone is changed, so a
    // change of the system's zone shows within a minute.
    struct KnownDay
    {
        qint64 from = 0;
        qint64 until = 0;
        QByteArray zone;
        QDate date;
    };
    thread_local KnownDay known;
    const qint64 ms = nowMs();
    QByteArray zone = qgetenv("TZ");
    if (ms < known.from || ms >= known.until || zone != known.zone) {
        const QDate date = QDateTime::fromMSecsSinceEpoch(ms).date();
        const qint64 dayEnd = date.addDays(1).startOfDay().toMSecsSinceEpoch();
        known = {ms, std::min(dayEnd, ms + 60'000), std::move(zone), date};
    }
    return known.date;
}
qint64 Clock::monotonicMs()
{
    return current()->monotonicMs();
}
void Clock::setSource(const ClockSource *source)
{
    current() = source ? source : &systemClock();
}

const ManualClock *ManualClockTimers::installedClock()
{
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
    moveTo(end);
}
