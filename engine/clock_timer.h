#pragma once

#include <QObject>

class QTimer;

// A timer that follows the engine's clock. Under the system clock it is a QTimer, precise unless
// told otherwise: a coarse one may fire up to 5 % early, so only a timer that measures no person
// and no stimulus (a minute tick, a periodic reload) is made coarse. Started while a ManualClock is
// installed, it fires only as ManualClock::advance moves that clock's monotonic time past its due
// time, so a test moves time instead of waiting for it.
class ClockTimer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClockTimer)

public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;

    int interval() const { return m_interval; }
    void setInterval(int ms); // an active timer starts again with the new interval, as a QTimer does
    bool isSingleShot() const { return m_singleShot; }
    void setSingleShot(bool singleShot);
    Qt::TimerType timerType() const { return m_type; }
    void setTimerType(Qt::TimerType type); // from the next start

    bool isActive() const;
    int remainingTime() const; // milliseconds; -1 when inactive

    void start(); // (re)starts from now
    void start(int ms);
    void stop();

Q_SIGNALS:
    void timeout();

private:
    QTimer *m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    Qt::TimerType m_type = Qt::PreciseTimer;
    bool m_manual = false; // started under a ManualClock
};
