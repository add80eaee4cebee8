/*
 * Draws step progress as rounded bars. Each change of step or palette hands a full list of target
 * colours to the fades, and painting reads back the colours they show at that moment.
 */
#include "step_bars.h"

#include "auth_style.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "ui/app_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int barHeight = 5;
constexpr int barGap = 6;
constexpr int barChangeMs = 250;
} // namespace

StepBars::StepBars(int current, int total, int barWidth, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
    , m_total(total)
    , m_barWidth(barWidth)
    , m_looks(new CellLookFades(barChangeMs, this))
{
    setFixedSize(sizeHint());
    setCurrent(current);
    // The looks hold finished colours, so a palette change must set them again for the same step.
    connect(&AppColors::instance(), &AppColors::changed, this, [this] { setCurrent(m_current); });
}

void StepBars::setCurrent(int current)
{
    m_current = current;
    setAccessibleName(QStringLiteral("Step %1 of %2").arg(current).arg(m_total));
    QList<CellLook> looks;
    for (int i = 0; i < m_total; ++i)
        looks.append({barColor(i), {}, {}, {}});
    m_looks->setLooks(looks);
    update();
}

QColor StepBars::shownBarColor(int index) const
{
    return m_looks->shown(index).fill;
}

QColor StepBars::barColor(int index) const
{
    // Indexes start at 0, so current 2 of 4 colours bars 0 and 1.
    return index < m_current ? QColor::fromRgba(AuthColors::primary) : AuthColors::emptyBorder();
}

QSize StepBars::sizeHint() const
{
    // Gaps lie only between bars: 3 bars of 20 need 72 px. With no bars the sum is -6, hence the
    // floor at 0.
    return QSize(std::max(0, m_total * m_barWidth + (m_total - 1) * barGap), barHeight);
}

void StepBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_total; ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(i * (m_barWidth + barGap), 0, m_barWidth, barHeight), 3, 3);
        painter.fillPath(bar, shownBarColor(i));
    }
}
