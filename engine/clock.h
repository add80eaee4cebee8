#pragma once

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
