/*
 * Works out where the parts of a scroll bar lie and paints its thumb. partRect splits the length
 * into the stretch before the thumb, the thumb and the stretch after it, which together fill the
 * bar. draw takes the thumb from partRect, so the painted thumb follows the same geometry.
 */
#include "scroll_bar_look.h"

#include "app_colors.h"

#include <algorithm>
#include <QPainter>
#include <QStyleOptionSlider>

QRect ScrollBarLook::partRect(const QStyleOptionSlider &bar, QStyle::SubControl part)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QRect whole = bar.rect;
    const int length = horizontal ? whole.width() : whole.height();
    const int across = horizontal ? whole.height() : whole.width();
    // In floating point: a range near the limits of int would overflow the product.
    const double range = double(bar.maximum) - double(bar.minimum);
    // With nothing to scroll the thumb fills the bar.
    int thumb = length;
    if (range > 0) {
        const double page = std::max(0, bar.pageStep);
        thumb = int(page * length / (range + page));
        // For a range of 900, a page of 100 and a length of 200, the share is 20, raised to 32. On
        // a bar shorter than 32 the lower bound drops to the length, since std::clamp needs its
        // bounds in order.
        thumb = std::clamp(thumb, std::min(shortestThumb, length), length);
    }
    // The thumb travels over what it leaves free: 200 - 32 = 168, so position 450 of 0 to 900
    // starts at 84.
    const int start
        = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - thumb, bar.upsideDown);
    const auto along
        = [&](int from, int size) { return horizontal ? QRect(from, 0, size, across) : QRect(0, from, across, size); };
    QRect rect;
    switch (part) {
    case QStyle::SC_ScrollBarSlider:
        rect = along(start, thumb);
        break;
    case QStyle::SC_ScrollBarSubPage:
        rect = along(0, start);
        break;
    case QStyle::SC_ScrollBarAddPage:
        rect = along(start + thumb, length - start - thumb);
        break;
    case QStyle::SC_ScrollBarGroove:
        rect = along(0, length);
        break;
    default:
        return {};
    }
    // Mirrors a horizontal bar in right-to-left layouts.
    return QStyle::visualRect(bar.direction, whole, rect);
}

void ScrollBarLook::draw(const QStyleOptionSlider &bar, QPainter &painter)
{
    if (bar.maximum == bar.minimum)
        return;
    const bool held = bar.activeSubControls & QStyle::SC_ScrollBarSlider
        && bar.state & (QStyle::State_Sunken | QStyle::State_MouseOver);
    QColor colour = AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
    colour.setAlphaF(held ? 0.45f : 0.24f);
    const QRectF thumb = QRectF(partRect(bar, QStyle::SC_ScrollBarSlider)).adjusted(2, 2, -2, -2);
    // Half the shorter side makes the ends round: a thickness of 10 leaves 6 after the inset, so
    // the radius is 3.
    const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(thumb, radius, radius);
    painter.restore();
}
