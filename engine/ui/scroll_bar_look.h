#pragma once

#include <QRect>
#include <QStyle>

class QPainter;
class QStyleOptionSlider;

// The application's scroll bars: a thin rounded thumb on no track and no arrow buttons, in a
// shade of the theme's text, darker while hovered or dragged.
namespace ScrollBarLook {
constexpr int thickness = 10;
constexpr int shortestThumb = 32;

// Where a part of the bar lies; the arrow buttons take no room.
QRect partRect(const QStyleOptionSlider &bar, QStyle::SubControl part);
void draw(const QStyleOptionSlider &bar, QPainter &painter);
} // namespace ScrollBarLook
