#pragma once

#include "clock_timer.h"

#include <QObject>

// The wait of a prompt before its last choice opens: 100 ms steps of a timer on the engine's clock,
// which tests move or step with tick().
class BlockPromptCountdown final : public QObject
{
    Q_OBJECT

public:
    static constexpr int stepMs = 100;

    BlockPromptCountdown(int waitMs, QObject *parent = nullptr);

    void start();
    void tick();

    int leftMs() const;
    int secondsLeft() const { return (leftMs() + 999) / 1000; }
    bool isDone() const { return leftMs() == 0; }
    const ClockTimer &timer() const { return m_timer; }

Q_SIGNALS:
    void ticked();

private:
    int m_waitMs;
    int m_elapsedMs = 0;
    ClockTimer m_timer;
};
