#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>

// Where wall time and monotonic time come from; tests install a manual source.
class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual qint64 nowMs() const = 0; // milliseconds since the epoch
    virtual qint64 monotonicMs() const = 0; // never goes back
};

class Clock final
{
public:
    static QDateTime now(); // local time
    static qint64 nowMs();
    static QDate today(); // local date
    static qint64 monotonicMs();

    // Test hook: null restores the system clock. The caller keeps ownership.
    static void setSource(const ClockSource *source);
};

// How long answers worked out in local time may be kept: a minute at most, and not past a change
// of the process's zone, so a change of the system's zone shows within a minute. Each conversion
// to local time makes the C library look at the time zone file again.
class LocalTimeSpan final
{
public:
    // False when the answers kept so far no longer hold at ms; a new span then starts at ms.
    bool holdsAt(qint64 ms);
    // Ends the span earlier, where a kept answer turns by itself.
    void endBy(qint64 ms);

private:
    qint64 m_from = 0;
    qint64 m_until = 0;
    QByteArray m_zone;
};

// A clock that moves only when told to.
class ManualClock final : public ClockSource
{
public:
    explicit ManualClock(const QDateTime &start);
    ~ManualClock() override;
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    qint64 nowMs() const override { return m_nowMs; }
    qint64 monotonicMs() const override { return m_monotonicMs; }

    void set(const QDateTime &when); // wall time only, as when the user changes the clock
    void advance(qint64 ms); // both wall and monotonic time

private:
    qint64 m_nowMs;
    qint64 m_monotonicMs = 1'000'000;
};
