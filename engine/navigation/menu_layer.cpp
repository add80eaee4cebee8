#include "menu_layer.h"

namespace {

constexpr int menuMargin = 8;

// Where content of the given size goes for the anchor inside room.
QRect place(QSize size, QRect anchor, QRect room)
{
    const int width = qBound(0, size.width(), qMax(0, room.width()));
    const int height = qBound(0, size.height(), qMax(0, room.height()));
    // Aligned with the anchor's left edge, or with its right edge when it would run past the room.
    int left = anchor.left();
    if (left + width > room.right() + 1)
        left = anchor.right() + 1 - width;
    int top = anchor.bottom() + 1;
    const int roomBelow = room.bottom() + 1 - top;
    const int roomAbove = anchor.top() - room.top();
    if (height > roomBelow && roomAbove > roomBelow)
        top = anchor.top() - height;
    // In a layer smaller than its margins the bounds cross; the top left corner of the room wins.
    left = qMax(room.left(), qMin(left, room.right() + 1 - width));
    top = qMax(room.top(), qMin(top, room.bottom() + 1 - height));
    return {left, top, width, height};
}

} // namespace

MenuLayer::MenuLayer(QWidget *content, QRect anchor, QWidget *parent)
    : ModalLayer(content, parent)
    , m_anchor(anchor)
{
    setObjectName(QStringLiteral("menu_layer"));
}

QRect MenuLayer::contentGeometry() const
{
    const QRect room = rect().adjusted(menuMargin, menuMargin, -menuMargin, -menuMargin);
    return place(content()->sizeHint(), m_anchor, room);
}

void MenuLayer::paintEvent(QPaintEvent *)
{
    // A menu leaves the page beneath as it is: no scrim.
}
