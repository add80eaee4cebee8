/*
 * Places items in wrapping runs, with one routine, arrange(), both measuring and placing them.
 * heightForWidth() runs it without touching the items and setGeometry() runs it to move them, so
 * the height promised to the parent matches the result. Changes to the items or the centring call
 * invalidate(), so that cached layout data is dropped.
 */
#include "widgets/wrap_layout.h"

#include <QWidget>

WrapLayout::WrapLayout(int horizontalGap, int verticalGap, QWidget *parent)
    : QLayout(parent)
    , m_horizontalGap(horizontalGap)
    , m_verticalGap(verticalGap)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and QLayout does not delete them; takeAt() answers null once the list
// is empty, which ends the loop.
WrapLayout::~WrapLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

// Qt walks a layout by raising the index until it gets null, so an index past the end must be
// answered, not asserted.
QLayoutItem *WrapLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// Ownership of the item passes to the caller.
QLayoutItem *WrapLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

void WrapLayout::setCentred(bool centred)
{
    m_centred = centred;
    invalidate();
}

void WrapLayout::moveWidget(QWidget *widget, int index)
{
    const int from = indexOf(widget);
    if (from < 0 || from == index || index < 0 || index >= m_items.size())
        return;
    m_items.move(from, index);
    invalidate();
}

int WrapLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm, as arrange() reads only the position and width.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::sizeHint() const
{
    return minimumSize();
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    // The largest single item, not a whole run: narrower widths are met by wrapping.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect room = rect.marginsRemoved(contentsMargins());
    int x = room.x();
    int y = room.y();
    int runHeight = 0;
    QList<std::pair<QLayoutItem *, QRect>> run;
    // A run is placed once it is complete, when its width, and so its centring, is known.
    const auto placeRun = [&] {
        // In a room 100 wide, a run 60 wide ends 40 short of the right edge and moves by 20.
        const int shift = m_centred && !run.isEmpty() ? (room.right() - run.last().second.right()) / 2 : 0;
        for (const auto &[item, geometry] : run)
            item->setGeometry(geometry.translated(shift, 0));
        run.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().boundedTo(QSize(qMax(0, room.width()), QWIDGETSIZE_MAX));
        // The first item of a run never wraps, so an item as wide as the room cannot leave an
        // empty run. Two items of 40 with a gap of 10 fit in 90 but not in 89.
        if (x > room.x() && x + size.width() > room.x() + room.width()) {
            placeRun();
            x = room.x();
            y += runHeight + m_verticalGap;
            runHeight = 0;
        }
        if (apply)
            run.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + m_horizontalGap;
        runHeight = qMax(runHeight, size.height());
    }
    // No wrap follows the last run, so it is placed here; when only measuring, the run is empty
    // and nothing moves.
    placeRun();
    const QMargins margins = contentsMargins();
    return y + runHeight - room.y() + margins.top() + margins.bottom();
}
