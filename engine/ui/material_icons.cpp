/*
 * Draws an icon as a one-character string in the icon font, leaving the painter's state as it was.
 */
#include "material_icons.h"

#include "fonts.h"

#include <QPainter>

void MaterialIcons::paint(QPainter &painter, const QRectF &rect, char16_t icon, double size, const QColor &color)
{
    painter.save();
    painter.setFont(Fonts::icons(size));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, QString(QChar(icon)));
    painter.restore();
}
