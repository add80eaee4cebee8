/*
 * Paints a glyph into a transparent pixmap of double density: size 20 gives 40 by 40 pixels, still
 * drawn in 20 by 20 coordinates.
 */
#include "widgets/glyph_icon.h"

#include "ui/material_icons.h"

#include <QPainter>
#include <QPixmap>

QIcon glyphIcon(char16_t glyph, int size, const QColor &color)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    MaterialIcons::paint(painter, QRectF(0, 0, size, size), glyph, size, color);
    painter.end();
    return QIcon(pixmap);
}
