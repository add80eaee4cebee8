#include "desk_button_content.h"

#include "key_cap.h"
#include "ui/material_icons.h"
#include "ui/tabular_figures.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
double textWidth(const QFont &font, const QString &text, bool tabular)
{
    return tabular ? TabularFigures::width(font, text) : QFontMetricsF(font).horizontalAdvance(text);
}
} // namespace

double DeskButtonContent::naturalWidth() const
{
    double width = textWidth(font, label, tabular);
    // An icon alone stays centred.
    if (icon)
        width += iconSize + (label.isEmpty() ? 0 : iconGap);
    if (keyHint)
        width += keyGap + KeyCap::sizeFor(*keyHint).width();
    return width;
}

void DeskButtonContent::paint(QPainter &painter, const QRectF &room, const QColor &color) const
{
    const double fixed = naturalWidth() - textWidth(font, label, tabular);
    const double labelRoom = qMax(0.0, room.width() - fixed);
    const bool fits = textWidth(font, label, tabular) <= labelRoom;
    const double total = fits ? naturalWidth() : room.width();
    double x = room.left() + (room.width() - total) / 2;
    const double midY = room.center().y();

    if (icon) {
        MaterialIcons::paint(painter, QRectF(x, midY - iconSize / 2, iconSize, iconSize), *icon, iconSize, color);
        x += iconSize + (label.isEmpty() ? 0 : iconGap);
    }
    painter.save();
    painter.setPen(color);
    const double labelWidth = fits ? textWidth(font, label, tabular) : labelRoom;
    const QRectF labelRect(x, room.top(), labelWidth, room.height());
    if (fits && tabular) {
        TabularFigures::paint(painter, labelRect, Qt::AlignLeft | Qt::AlignVCenter, font, label);
    } else {
        painter.setFont(font);
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font).elidedText(label, Qt::ElideRight, labelWidth));
    }
    painter.restore();
    x += labelWidth;
    if (keyHint) {
        const QSizeF cap = KeyCap::sizeFor(*keyHint);
        KeyCap::paint(painter, QPointF(x + keyGap, midY - cap.height() / 2), *keyHint, keyOnAccent);
    }
}
