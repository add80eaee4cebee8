/*
 * Paints a checkable square whose colours are mixed from a level between 0 and 1. The level is not
 * stored: it is worked out from the clock whenever it is asked for, using the level and time at
 * which the last change began. The toggled signal records those two values, and the timer merely
 * asks for repaints until the level reaches its target.
 */
#include "widgets/schedule_editor/day_toggle.h"

#include "clock.h"
#include "clock_timer.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"

#include <algorithm>
#include <QPainter>

namespace {

constexpr QRgb dayToggleIndigo = 0xFF6366F1;
constexpr int dayToggleFrameMs = 16;

QColor blendDayColors(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
        mix(from.alphaF(), to.alphaF()));
}

} // namespace

DayToggle::DayToggle(const QString &letter, const QString &dayName, QWidget *parent)
    : QAbstractButton(parent)
    , m_frames(new ClockTimer(this))
{
    setText(letter);
    setAccessibleName(dayName);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(side, side);
    m_frames->setInterval(dayToggleFrameMs);
    connect(m_frames, &ClockTimer::timeout, this, [this] {
        // On the tick that finds the fade over, the timer stops but the update still runs, so the
        // resting colours get painted.
        if (!isFading())
            m_frames->stop();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, &DayToggle::fadeTo);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

// The checked state has already flipped here, so the earlier fade is read with levelToward(!on),
// before its start time is overwritten. Switched off 75 ms into a fade from 0 to 1, the button
// starts down from 0.5. While hidden, the start level equals the target, which leaves nothing to
// blend.
void DayToggle::fadeTo(bool on)
{
    // A fade cut short starts the next one from where it stood.
    m_fromLevel = isVisible() ? levelToward(!on) : (on ? 1.0 : 0.0);
    m_fadeStartMs = Clock::monotonicMs();
    if (isVisible())
        m_frames->start();
    update();
}

double DayToggle::level() const
{
    return levelToward(isChecked());
}

double DayToggle::levelToward(bool on) const
{
    const double target = on ? 1.0 : 0.0;
    const double t = std::clamp(double(Clock::monotonicMs() - m_fadeStartMs) / fadeMs, 0.0, 1.0);
    return m_fromLevel + (target - m_fromLevel) * t;
}

bool DayToggle::isFading() const
{
    return level() != (isChecked() ? 1.0 : 0.0);
}

QColor DayToggle::fillColor() const
{
    return blendDayColors(Desk::controlFill(), QColor::fromRgba(dayToggleIndigo), level());
}

QColor DayToggle::letterColor() const
{
    return blendDayColors(Desk::mutedText(), Qt::white, level());
}

QSize DayToggle::sizeHint() const
{
    return {side, side};
}

void DayToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(blendDayColors(Desk::controlBorder(), QColor::fromRgba(dayToggleIndigo), level()), 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    painter.setFont(Fonts::text(13, 700));
    painter.setPen(letterColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
