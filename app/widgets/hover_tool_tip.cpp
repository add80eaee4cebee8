/*
 * Replaces the usual tool tip timing with a single-shot timer shared by the watched widgets.
 * Entering a widget records it and starts the delay; leaving, pressing or hiding it cancels both,
 * and after a press the pointer must enter again to get a tip.
 */
#include "widgets/hover_tool_tip.h"

#include "clock_timer.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

HoverToolTip::HoverToolTip(int delayMs, QObject *parent)
    : QObject(parent)
    , m_delay(new ClockTimer(this))
{
    m_delay->setSingleShot(true);
    m_delay->setInterval(delayMs);
    connect(m_delay, &ClockTimer::timeout, this, &HoverToolTip::show);
}

void HoverToolTip::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool HoverToolTip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = qobject_cast<QWidget *>(watched);
        m_delay->start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        // An event from another watched widget must not cancel the delay or tip of the one now
        // under the pointer.
        if (watched == m_hovered) {
            m_delay->stop();
            m_hovered = nullptr;
            QToolTip::hideText();
        }
        break;
    case QEvent::ToolTip:
        // The style's own, later tip would only repeat this one.
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HoverToolTip::show()
{
    // The guarded pointer is null if the widget was destroyed during the delay. The text is read
    // only now, so a tip changed meanwhile shows its latest wording.
    if (m_hovered && m_hovered->isVisible() && !m_hovered->toolTip().isEmpty())
        QToolTip::showText(QCursor::pos(), m_hovered->toolTip(), m_hovered);
}
