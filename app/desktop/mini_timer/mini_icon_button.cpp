/*
 * Paints a fixed-size square button itself, a rounded bordered fill with one icon over it, and
 * runs the action given at construction on each click.
 */
#include "desktop/mini_timer/mini_icon_button.h"

#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <QPainter>

MiniIconButton::MiniIconButton(char16_t icon, const QString &tooltip, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    // The action is called without a test for an empty function, so callers must pass one that can
    // be called.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void MiniIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(Desk::controlFill());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    MaterialIcons::paint(painter, rect(), m_icon, 18, Desk::text());
}
