#include "widgets/side_scroll_strip.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// One notch of a wheel moves the strip by about one small item.
constexpr int stripPixelsPerNotch = 60;

} // namespace

SideScrollStrip::SideScrollStrip(int spacing, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    m_row->addStretch(1);
    setWidget(content);
    // The strip lies on its page: the page shows between and around the items.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    setFixedHeight(0);
}

void SideScrollStrip::addItem(QWidget *item)
{
    m_row->insertWidget(m_row->count() - 1, item);
    m_items.append(item);
    item->installEventFilter(this);
    setFixedHeight(std::max(height(), item->sizeHint().height()));
}

void SideScrollStrip::bringIntoView(QWidget *item)
{
    // Before the strip is shown its items have no places yet: the first resize places them.
    m_pending = isVisible() ? nullptr : item;
    if (!m_pending)
        ensureWidgetVisible(item, m_row->spacing(), 0);
}

void SideScrollStrip::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    showPending();
}

void SideScrollStrip::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    showPending();
}

void SideScrollStrip::showPending()
{
    if (!m_pending || !isVisible())
        return;
    // The items take their places in the new width before the strip measures where one lies.
    widget()->layout()->activate();
    ensureWidgetVisible(m_pending, m_row->spacing(), 0);
    m_pending = nullptr;
}

void SideScrollStrip::wheelEvent(QWheelEvent *event)
{
    // A wheel that turns only up and down moves the strip too, so that every item can be reached
    // with a plain mouse; at either end the turn goes on to the page around the strip.
    const QPoint angle = event->angleDelta();
    const bool sideways = std::abs(angle.x()) > std::abs(angle.y());
    const QPoint pixels = event->pixelDelta();
    const int move = !pixels.isNull() ? (sideways ? pixels.x() : pixels.y())
                                      : (sideways ? angle.x() : angle.y()) * stripPixelsPerNotch / 120;
    QScrollBar *bar = horizontalScrollBar();
    const int target = std::clamp(bar->value() - move, bar->minimum(), bar->maximum());
    if (target == bar->value()) {
        event->ignore();
        return;
    }
    bar->setValue(target);
    event->accept();
}

bool SideScrollStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (dragged(watched, event))
        return true;
    auto *item = qobject_cast<QWidget *>(watched);
    if (!m_items.contains(item))
        return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        bringIntoView(item);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && stepFocus(item, key == Qt::Key_Right ? 1 : -1))
            return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

// A press that moves sideways past the drag distance moves the strip with the pointer, and the
// item it began on is let go without a click.
bool SideScrollStrip::dragged(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = qRound(mouse->globalPosition().x());
    if (type == QEvent::MouseButtonPress) {
        m_pressed = mouse->button() == Qt::LeftButton;
        m_dragging = false;
        m_pressX = x;
        m_pressOffset = horizontalScrollBar()->value();
        return false;
    }
    if (type == QEvent::MouseButtonRelease) {
        const bool wasDragging = m_dragging;
        m_pressed = m_dragging = false;
        return wasDragging && !qobject_cast<QAbstractButton *>(watched);
    }
    if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
        return false;
    if (!m_dragging && std::abs(x - m_pressX) >= QApplication::startDragDistance()) {
        m_dragging = true;
        if (auto *button = qobject_cast<QAbstractButton *>(watched))
            button->setDown(false);
    }
    if (m_dragging)
        horizontalScrollBar()->setValue(m_pressOffset - (x - m_pressX));
    return m_dragging;
}

bool SideScrollStrip::stepFocus(QWidget *from, int step)
{
    const qsizetype at = m_items.indexOf(from);
    for (qsizetype i = at + step; i >= 0 && i < m_items.size(); i += step) {
        QWidget *next = m_items.at(i);
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}
