/*
 * Draws a progress ring with a label and a value inside. set() stores what to show and asks for a
 * repaint; paintEvent() draws from those stored values.
 */
#include "desktop/block_prompt_ring.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_figures.h"

#include <algorithm>
#include <QPainter>

BlockPromptRing::BlockPromptRing(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(168, 168);
}

void BlockPromptRing::set(double progress, const QString &label, const QString &value, const QColor &color)
{
    // Keeps the arc between empty and one full turn.
    m_progress = std::clamp(progress, 0.0, 1.0);
    m_label = label;
    m_value = value;
    m_color = color;
    setAccessibleName(label + u' ' + value);
    update();
}

void BlockPromptRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 8-pixel pen falls outside the outline, so a 4-pixel inset keeps the stroke
    // within the widget.
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppColors::overlay(0.1), 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    painter.setPen(QPen(m_color, 8, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree: the arc starts at twelve o'clock, and the minus
    // sign runs it clockwise. A progress of 0.5 spans -2880, half a turn.
    painter.drawArc(ring, 90 * 16, -int(m_progress * 360 * 16));

    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    painter.setFont(Fonts::text(11, 700, 1.4));
    painter.drawText(QRectF(0, 44, width(), 20), Qt::AlignCenter, m_label);
    painter.setPen(text);
    TabularFigures::paint(painter, QRectF(0, 66, width(), 50), Qt::AlignCenter, Fonts::text(34, 800), m_value);
}
