/*
 * Moves one value linearly between two ends by the clock, with a ticker that only announces the
 * steps. Whether the ticker is active is also the state of the fade: once it stops, value() is
 * exactly the target. fadeTo() and restart() set it going, step() ends it, and jumpTo() skips the
 * way.
 */
#include "games/views/game_kit/game_fade.h"

#include "clock.h"
#include "clock_timer.h"

#include <algorithm>

// At least 1 ms, since value() divides by the duration.
GameFade::GameFade(int durationMs, double value, QObject *parent)
    : QObject(parent)
    , m_durationMs(std::max(durationMs, 1))
    , m_from(value)
    , m_to(value)
    , m_ticker(new ClockTimer(this))
{
    connect(m_ticker, &ClockTimer::timeout, this, &GameFade::step);
}

double GameFade::value() const
{
    if (!m_ticker->isActive())
        return m_to;
    const double t = std::clamp(double(Clock::monotonicMs() - m_startMs) / m_durationMs, 0.0, 1.0);
    return m_from + (m_to - m_from) * t;
}

bool GameFade::isRunning() const
{
    return m_ticker->isActive();
}

void GameFade::fadeTo(double target)
{
    restart(value(), target);
}

void GameFade::restart(double from, double target)
{
    // With nothing to cross, the ticker stays off, but the view is still told.
    if (from == target) {
        jumpTo(target);
        return;
    }
    m_from = from;
    m_to = target;
    m_startMs = Clock::monotonicMs();
    // Also brings back the full interval after a last tick that step() had shortened.
    m_ticker->start(tickMs);
    Q_EMIT stepped(m_from);
}

void GameFade::jumpTo(double value)
{
    m_ticker->stop();
    m_from = m_to = value;
    Q_EMIT stepped(value);
}

void GameFade::step()
{
    // The last tick is shortened so the fade lands on its end exactly.
    const qint64 left = m_durationMs - (Clock::monotonicMs() - m_startMs);
    // In a 200 ms fade, a tick at 192 ms has 8 ms left and sets the next one to 8 ms. Stopping
    // comes before the signal, so the last value sent is the target itself.
    if (left <= 0)
        m_ticker->stop();
    else if (left < tickMs)
        m_ticker->start(int(left));
    Q_EMIT stepped(value());
}

QColor blendColor(const QColor &from, const QColor &to, double t)
{
    if (!from.isValid() && !to.isValid())
        return {};
    QColor a = from.isValid() ? from.toRgb() : QColor(Qt::transparent);
    QColor b = to.isValid() ? to.toRgb() : QColor(Qt::transparent);
    // A colour that appears or goes keeps the hue of the visible side instead of passing through
    // black.
    if (a.alpha() == 0)
        a = QColor::fromRgbF(b.redF(), b.greenF(), b.blueF(), 0);
    // If both sides are transparent, the first has already taken this one's hue, and the blend
    // stays transparent.
    if (b.alpha() == 0)
        b = QColor::fromRgbF(a.redF(), a.greenF(), a.blueF(), 0);
    const auto mix = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(
        mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}
