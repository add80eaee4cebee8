/*
 * Paints a rounded track and over it a fill as wide as its share of the widget. set() skips the
 * repaint when nothing changed; the plain-colour constructor wraps its colour in a function, so
 * painting has one path.
 */
#include "widgets/share_bar.h"

#include <QPainter>

ShareBar::ShareBar(int height, QColor track, QWidget *parent)
    : ShareBar(
        height, [track] { return track; }, parent)
{ }

ShareBar::ShareBar(int height, std::function<QColor()> track, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
    , m_track(std::move(track))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::set(double fill, QColor color)
{
    if (qFuzzyCompare(fill, m_fill) && color == m_color)
        return;
    m_fill = fill;
    m_color = color;
    update();
}

void ShareBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double radius = height() / 2.0;
    painter.setBrush(m_track());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    if (m_fill <= 0)
        return;
    painter.setBrush(m_color);
    // A share of 0.25 at a width of 120 fills 30 pixels.
    painter.drawRoundedRect(QRectF(0, 0, width() * m_fill, height()), radius, radius);
}
