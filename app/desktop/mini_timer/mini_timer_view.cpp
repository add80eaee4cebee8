/*
 * Keeps the pill and the full timer over the same area and changes between them in two steps:
 * pointer and timer events ask DesktopWindow for a size, and the resize that follows picks the
 * form. m_collapsed holds what was last asked for and showsPill reads the width really given, so
 * the two can differ for a while. A left press is remembered until it becomes a window drag, is
 * released or turns into a double click, which ends mini mode.
 */
#include "desktop/mini_timer/mini_timer_view.h"

#include "clock_timer.h"
#include "desktop/desktop_window.h"
#include "desktop/mini_timer/mini_timer_full.h"
#include "desktop/mini_timer/mini_timer_pill.h"
#include "desktop/mini_timer/mini_timer_reading.h"
#include "state/vorez_controller.h"
#include "widgets/desk/desk.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

MiniTimerView::MiniTimerView(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_collapseTimer(new ClockTimer(this))
    , m_pill(new MiniTimerPill(this))
    , m_full(new MiniTimerFull(this))
{
    setObjectName(u"mini_timer"_s);
    m_collapseTimer->setObjectName(u"mini_timer_collapse"_s);
    m_collapseTimer->setSingleShot(true);
    m_collapseTimer->setInterval(collapseAfterMs);
    connect(m_collapseTimer, &ClockTimer::timeout, this, &MiniTimerView::collapse);
    connect(&m_controller, &ChangeNotifier::changed, this, &MiniTimerView::refresh);
    refresh();
    // A pointer that never enters the view sends no leave event, so the first wait has to start
    // here.
    m_collapseTimer->start();
}

void MiniTimerView::refresh()
{
    const MiniTimerReading reading = MiniTimerReading::read(m_controller);
    m_pill->setRemaining(reading.remaining);
    m_full->setReading(reading);
    update();
}

void MiniTimerView::collapse()
{
    // Also reached from outside the timer (tests, the test driver): a running timer is spent.
    m_collapseTimer->stop();
    // DesktopMiniHost hides this view and deletes it on a later turn; a timeout in between must
    // not put the window back into mini mode.
    if (!isVisible() || m_collapsed)
        return;
    m_collapsed = true;
    DesktopWindow::instance().setMini(true, pillSize);
}

bool MiniTimerView::showsPill() const
{
    // The pill's own width of 124 is below the limit of 220, and a width of exactly 220 shows the
    // full form.
    return width() < narrowestFullWidth;
}

void MiniTimerView::resizeEvent(QResizeEvent *)
{
    const bool pill = showsPill();
    m_pill->setGeometry(rect());
    m_full->setGeometry(rect());
    m_pill->setVisible(pill);
    m_full->setVisible(!pill);
}

void MiniTimerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Desk::surface());
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void MiniTimerView::enterEvent(QEnterEvent *)
{
    // No new wait starts while the pointer stays.
    m_collapseTimer->stop();
    if (!m_collapsed)
        return;
    m_collapsed = false;
    DesktopWindow::instance().setMini(true);
}

void MiniTimerView::leaveEvent(QEvent *)
{
    m_collapseTimer->start();
}

void MiniTimerView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->position().toPoint();
}

void MiniTimerView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton))
        return;
    // Small jitter during a click must not move the window. The length adds both axes: with a
    // threshold of 10, a move of 6 across and 5 down counts as 11 and starts the drag.
    if ((event->position().toPoint() - *m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // The host moves the window with the pointer from here on.
    m_pressedAt.reset();
    DesktopWindow::instance().startDrag();
}

void MiniTimerView::mouseReleaseEvent(QMouseEvent *)
{
    m_pressedAt.reset();
}

void MiniTimerView::mouseDoubleClickEvent(QMouseEvent *)
{
    m_pressedAt.reset();
    DesktopWindow::instance().setMini(false);
}
