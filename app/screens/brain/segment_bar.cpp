/*
 * Paints the stored colours as equal rounded blocks across the widget's width, and schedules a
 * repaint only when a different list arrives.
 */
#include "screens/brain/segment_bar.h"

#include <algorithm>
#include <QPainter>

SegmentBar::SegmentBar(int height, double gap, QWidget *parent)
    : QWidget(parent)
    , m_gap(gap)
{
    setFixedHeight(height);
}

void SegmentBar::setColors(QList<QColor> colors)
{
    if (colors == m_colors)
        return;
    m_colors = std::move(colors);
    update();
}

void SegmentBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Five colours with a gap of 4 in 100 pixels get (100 - 16) / 5 = 16.8 each; max() keeps the
    // divisor above zero for an empty list.
    const double width = (this->width() - m_gap * (m_colors.size() - 1)) / std::max<qsizetype>(1, m_colors.size());
    for (int i = 0; i < m_colors.size(); ++i) {
        painter.setBrush(m_colors[i]);
        painter.drawRoundedRect(QRectF(i * (width + m_gap), 0, width, height()), 3, 3);
    }
}
