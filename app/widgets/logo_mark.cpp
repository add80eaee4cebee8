/*
 * Paints the logo in layers from back to front: the optional glow, the gradient tile, the white
 * ring and the dot. The measures of glow, ring and dot are given for the design size and
 * multiplied by one scale factor, whereas the corner radius is used in widget pixels as passed in.
 */
#include "logo_mark.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
// The drawing is laid out on an 84 pixel tile and scaled to the size asked for.
constexpr double designSize = 84;
} // namespace

LogoMark::LogoMark(int size, double cornerRadius, bool glow, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_cornerRadius(cornerRadius)
    , m_glow(glow)
{
    // The glow needs a strip below the tile, a seventh of its size in whole pixels: a tile of 84
    // makes the widget 96 high.
    setFixedSize(size, glow ? size + size / 7 : size);
    setAttribute(Qt::WA_TranslucentBackground);
}

void LogoMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = m_size / designSize;
    const QRectF tile(0, 0, m_size, m_size);
    if (m_glow) {
        // Centred on the tile's bottom edge, so the opaque tile painted next hides most of the
        // upper half. The outer stop has zero alpha, which leaves the rest of the rectangle
        // untouched.
        QRadialGradient glow(QPointF(tile.center().x(), tile.bottom()), 48 * scale);
        glow.setColorAt(0, QColor(0x00, 0x52, 0xFF, 110));
        glow.setColorAt(1, QColor(0x00, 0x52, 0xFF, 0));
        painter.fillRect(rect(), glow);
    }
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, QColor::fromRgba(0xFF1E6BFF));
    fill.setColorAt(1, QColor::fromRgba(0xFF0A1432));
    QPainterPath shape;
    shape.addRoundedRect(tile, m_cornerRadius, m_cornerRadius);
    painter.fillPath(shape, fill);
    // The stroke straddles the radius: at design size the ring runs from 19 to 25 pixels, clear of
    // the dot, which ends at 7.
    painter.setPen(QPen(Qt::white, 6 * scale));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(tile.center(), 22 * scale, 22 * scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF00D2FF));
    painter.drawEllipse(tile.center(), 7 * scale, 7 * scale);
}
