/*
 * Shows one icon in a fixed-size widget and paints it by one of two routes. The filled form goes
 * through MaterialIcons, while the outlined form turns the glyph into a path and strokes it.
 */
#include "icon_view.h"

#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

IconView::IconView(char16_t icon, double size, QColor color, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_size(size)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void IconView::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

QSize IconView::sizeHint() const
{
    // Rounds up so that a fractional size is not cut off: 20.5 asks for 21 pixels.
    const int side = static_cast<int>(std::ceil(m_size));
    return {side, side};
}

void IconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_outlined) {
        MaterialIcons::paint(painter, QRectF(rect()), m_icon, m_size, m_color);
        return;
    }
    // The glyph's contours, placed as the filled glyph would be and stroked a little inside it.
    const QFont font = Fonts::icons(m_size);
    const QFontMetricsF metrics(font);
    const QString glyph{QChar(m_icon)};
    // addText takes the baseline's left end, so the ascent is added to the top of the centred
    // line. In a widget 24 high, a line of 28 with ascent 22 starts at -2 and has its baseline at
    // 20.
    const QPointF origin(
        (width() - metrics.horizontalAdvance(glyph)) / 2, (height() - metrics.height()) / 2 + metrics.ascent());
    QPainterPath outline;
    outline.addText(origin, font, glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The line grows with the icon, 2 pixels at size 24, and stays at 1 for sizes up to 12.
    painter.setPen(QPen(m_color, std::max(1.0, m_size / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(outline);
}
