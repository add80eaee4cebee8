#pragma once

#include <QColor>
#include <QObject>

class ClockTimer;

// A short transition of one value (an opacity, a blend between two looks) that follows the
// engine's clock: the value is read from the clock whenever it is asked for, and a 16 ms ticker
// tells the view to repaint until the value arrives. Under a ManualClock a test moves the clock
// and sees the start, the middle and the end of the change.
class GameFade final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GameFade)

public:
    static constexpr int tickMs = 16;

    GameFade(int durationMs, double value, QObject *parent = nullptr);

    int durationMs() const { return m_durationMs; }
    double value() const; // the value shown now
    double target() const { return m_to; }
    bool isRunning() const;
    const ClockTimer &ticker() const { return *m_ticker; }

    // Moves from the value shown now to `target` over the duration; a fade already under way
    // turns from where it is, so a quick change back never jumps.
    void fadeTo(double target);
    // Starts again from `from`, as when the look it blends towards changed.
    void restart(double from, double target);
    void jumpTo(double value); // at once, still telling the view

Q_SIGNALS:
    // Each tick and once at the end, with the value shown then.
    void stepped(double value);

private:
    void step();

    int m_durationMs;
    double m_from;
    double m_to;
    qint64 m_startMs = 0;
    ClockTimer *m_ticker;
};

// The colour a fraction `t` of the way from `from` to `to`, alpha included; an invalid colour
// counts as transparent.
QColor blendColor(const QColor &from, const QColor &to, double t);
