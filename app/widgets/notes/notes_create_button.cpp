/*
 * Paints a round button with an add icon and pins it to the bottom right of its parent. It watches
 * the parent's events and places itself again on each resize, so no layout has to manage it.
 */
#include "widgets/notes/notes_create_button.h"

#include "ui/material_icons.h"

#include <QEvent>
#include <QPainter>

NotesCreateButton::NotesCreateButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("notes_create"));
    setToolTip(QStringLiteral("Create"));
    setAccessibleName(QStringLiteral("Create"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(56, 56);
    // The parent is used here and in place() without a check, so it must not be null.
    parent->installEventFilter(this);
    place();
}

bool NotesCreateButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QAbstractButton::eventFilter(watched, event);
}

void NotesCreateButton::place()
{
    // In a 400 by 800 parent the button lands at 328, 728.
    move(parentWidget()->width() - width() - 16, parentWidget()->height() - height() - 16);
    // Raising puts it above siblings added since the last placement.
    raise();
}

void NotesCreateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(isDown() ? 0xFF0052CC : 0xFF0066FF));
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    MaterialIcons::paint(painter, QRectF(rect()), MaterialIcons::add, 28, Qt::white);
}
