/*
 * Draws a row of dots, one per round, and fades it from one round to the next. setCurrent() keeps
 * the old round in m_previous and restarts m_fade, whose ticks repaint the widget; paintEvent()
 * then blends each dot's look for the old round into its look for the new one.
 */
#include "round_dots.h"

#include "ui/app_colors.h"

#include <QPainter>

namespace {
constexpr double dotSize = 9;
constexpr double ringWidth = 2;
constexpr double roundDotGap = 5;

// Mixes each channel, alpha included: t = 0 gives from, t = 1 gives to, and halfway from clear to
// opaque the alpha is 0.5.
QColor blend(const QColor &from, const QColor &to, double t)
{
    const auto mix = [t](float a, float b) { return a + static_cast<float>(t) * (b - a); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
        mix(from.alphaF(), to.alphaF()));
}
} // namespace

// Both rounds start out equal, so the first painting shows no change, and a negative count becomes
// 0.
RoundDots::RoundDots(int count, int current, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_count(qMax(0, count))
    , m_current(current)
    , m_previous(current)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fade.setDuration(250);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    updateAccessibleName();
}

void RoundDots::setCurrent(int current)
{
    if (current == m_current)
        return;
    m_previous = m_current;
    m_current = current;
    updateAccessibleName();
    // start() does nothing on a running animation, so without stop() a second change during a fade
    // would not begin a fade of its own.
    m_fade.stop();
    m_fade.start();
}

int RoundDots::shownRound() const
{
    // Rounds count from 0: with 5 rounds, current 2 reads as 3, and current 5, when all are
    // finished, stays at 5.
    return qMin(m_current + 1, m_count);
}

void RoundDots::updateAccessibleName()
{
    setAccessibleName(QStringLiteral("Round %1 of %2").arg(shownRound()).arg(m_count));
}

RoundDots::DotLook RoundDots::lookOf(int index) const
{
    return lookOf(index, m_current);
}

RoundDots::DotLook RoundDots::lookOf(int index, int current) const
{
    if (index < current)
        return {m_color, m_color};
    if (index == current)
        return {Qt::transparent, m_color};
    return {Qt::transparent, AppColors::pick(0xFF334155, 0xFFCBD5E1)};
}

QSize RoundDots::sizeHint() const
{
    // Five dots need 5 * 9 + 4 * 5 = 65 px; without the test, no dots would give a width of -5.
    const double width = m_count > 0 ? m_count * dotSize + (m_count - 1) * roundDotGap : 0;
    return QSize(static_cast<int>(width), static_cast<int>(dotSize));
}

void RoundDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Outside a fade the new look counts in full, also before the first fade has run.
    const double t = m_fade.state() == QAbstractAnimation::Running ? m_fade.currentValue().toDouble() : 1.0;
    const double top = (height() - dotSize) / 2;
    for (int i = 0; i < m_count; ++i) {
        const DotLook from = lookOf(i, m_previous);
        const DotLook to = lookOf(i, m_current);
        const QRectF dot(i * (dotSize + roundDotGap), top, dotSize, dotSize);
        const double inset = ringWidth / 2;
        painter.setPen(QPen(blend(from.ring, to.ring, t), ringWidth));
        painter.setBrush(blend(from.fill, to.fill, t));
        painter.drawEllipse(dot.adjusted(inset, inset, -inset, -inset));
    }
}
