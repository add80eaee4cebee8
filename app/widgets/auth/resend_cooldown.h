#pragma once

#include <QObject>
#include <QTimer>

// The seconds before another code may be asked for. It counts by the engine's clock, so a test
// moves the clock and calls tick(); the owner's timer calls it every second.
class ResendCooldown final : public QObject
{
    Q_OBJECT

public:
    explicit ResendCooldown(QObject *parent = nullptr);

    // Cancels a running countdown and starts one from seconds.
    void start(int seconds);
    void tick();
    int secondsLeft() const { return m_secondsLeft; }
    bool running() const { return m_timer.isActive(); }

Q_SIGNALS:
    void changed(int secondsLeft);

private:
    QTimer m_timer;
    qint64 m_startedMs = 0;
    int m_seconds = 0;
    int m_secondsLeft = 0;
};
