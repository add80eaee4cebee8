/*
 * Adds up upward wheel movement over a scroll area that is already at its top and calls onPull
 * when the sum reaches pullDistance. The filter returns false on every path, so the area still
 * handles each event itself.
 */
#include "widgets/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

PullToRefresh::PullToRefresh(QAbstractScrollArea *area, std::function<void()> onPull)
    : QObject(area)
    , m_area(area)
    , m_onPull(std::move(onPull))
{
    // Runs before the area scrolls, so it sees where the area stood when the wheel turned.
    area->viewport()->installEventFilter(this);
}

bool PullToRefresh::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (wheel->phase() == Qt::ScrollMomentum)
        return false;
    const QScrollBar *bar = m_area->verticalScrollBar();
    const int upwards = wheel->angleDelta().y();
    // The event that begins a gesture only clears the sum; its own movement is not counted.
    if (wheel->phase() == Qt::ScrollBegin || upwards <= 0 || bar->value() > bar->minimum()) {
        m_pulled = 0;
        return false;
    }
    m_pulled += upwards;
    if (m_pulled >= pullDistance) {
        // Two notches of 120 reach 240; clearing first makes the next reload need a full pull
        // again.
        m_pulled = 0;
        m_onPull();
    }
    return false;
}
