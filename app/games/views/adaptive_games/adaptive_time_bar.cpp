/*
 * Draws a rounded track with a coloured fill over it, repainting only when set() brings a new
 * fraction or colour.
 */
#include "games/views/adaptive_games/adaptive_time_bar.h"

#include "ui/app_colors.h"

#include <QPainter>

AdaptiveTimeBar::AdaptiveTimeBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(8);
}

void AdaptiveTimeBar::set(double fraction, const QColor &color)
{
    if (fraction == m_fraction && color == m_color)
        return;
    m_fraction = fraction;
    m_color = color;
    update();
}

void AdaptiveTimeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::overlay(0.08));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setBrush(m_color);
    // The fill starts at the left edge: at a width of 200, a fraction of 0.25 fills 50 pixels.
    painter.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 4, 4);
}
