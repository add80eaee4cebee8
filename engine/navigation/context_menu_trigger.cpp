/*
 * Turns a right-click or a menu key press on one widget into a call of the open callback with a
 * global position. It works as an event filter, so the widget needs no code of its own.
 */
#include "context_menu_trigger.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

ContextMenuTrigger::ContextMenuTrigger(QWidget *widget, Open open)
    : QObject(widget)
    , m_open(std::move(open))
{
    widget->installEventFilter(this);
}

void ContextMenuTrigger::install(QWidget *widget, Open open)
{
    // Not leaked: the widget is the parent and deletes it.
    new ContextMenuTrigger(widget, std::move(open));
}

QPoint ContextMenuTrigger::menuAnchor(const QWidget *widget)
{
    return widget->mapToGlobal(QPoint(12, widget->height()));
}

bool ContextMenuTrigger::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::ContextMenu) {
        // The platform sends this for a right-click and, on some systems, for the menu key.
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        m_open(menuEvent->reason() == QContextMenuEvent::Mouse ? menuEvent->globalPos() : menuAnchor(widget));
        // True stops the event here, before the widget handles it.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Modifiers must match exactly: Ctrl+Shift+F10 passes through.
        const bool asked = (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)
            || (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier);
        if (asked) {
            m_open(menuAnchor(widget));
            return true;
        }
    }
    return false;
}
