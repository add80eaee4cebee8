/*
 * Paints a rounded panel whose colours are worked out afresh on each paint, so a change of theme
 * or tone needs no more than a repaint.
 */
#include "widgets/page_card.h"

#include "ui/app_colors.h"

#include <QPainter>

namespace {

QColor pageCardTint(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

PageCard::PageCard(int radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    // QWidget::update is overloaded, so qOverload<> picks the one without arguments.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void PageCard::setTone(std::optional<QColor> tone)
{
    m_tone = std::move(tone);
    update();
}

void PageCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_tone ? pageCardTint(*m_tone, 0.4) : AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
    painter.setBrush(m_tone ? pageCardTint(*m_tone, 0.1) : AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // The half-pixel inset keeps the 1 px border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}
