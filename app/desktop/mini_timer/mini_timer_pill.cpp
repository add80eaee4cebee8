/*
 * Shows a dot and the time left as one centred group, and repaints when a new text arrives.
 */
#include "desktop/mini_timer/mini_timer_pill.h"

#include "ui/fonts.h"
#include "ui/tabular_figures.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
constexpr double miniPillDot = 8;
constexpr double miniPillGap = 8;

QFont miniPillFont()
{
    return Fonts::text(15, 700);
}
} // namespace

MiniTimerPill::MiniTimerPill(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"mini_timer_pill"_s);
}

void MiniTimerPill::setRemaining(const QString &remaining)
{
    // A refresh can bring the same text again, which needs neither a repaint nor a new accessible
    // name.
    if (remaining == m_remaining)
        return;
    m_remaining = remaining;
    setAccessibleName(remaining + u" left. Point at it to see more."_s);
    update();
}

void MiniTimerPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = miniPillFont();
    const double textWidth = TabularFigures::width(font, m_remaining);
    // In a pill 124 wide with 48 pixels of text the group is 8 + 8 + 48 = 64 wide, so the dot
    // starts at 30 and the text at 46.
    const double left = (width() - (miniPillDot + miniPillGap + textWidth)) / 2;
    const double middle = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(Accent::sky));
    painter.drawEllipse(QRectF(left, middle - miniPillDot / 2, miniPillDot, miniPillDot));
    painter.setPen(Desk::text());
    // The extra pixel is slack for the text's box; being aligned left, the text does not move.
    TabularFigures::paint(painter, QRectF(left + miniPillDot + miniPillGap, 0, textWidth + 1, height()),
        Qt::AlignLeft | Qt::AlignVCenter, font, m_remaining);
}
