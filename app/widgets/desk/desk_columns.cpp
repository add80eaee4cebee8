/*
 * Places two widgets by hand, next to each other or stacked, depending on the width.
 * heightForWidth tells the parent the height needed and place() sets the geometry by the same
 * sums, so the two must change together. There is no QLayout here, so resizes and the children's
 * layout requests are handled directly.
 */
#include "desk_columns.h"

#include <QEvent>

DeskColumns::DeskColumns(QWidget *main, QWidget *side, int sideWidth, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
    , m_side(side)
    , m_sideWidth(sideWidth)
{
    main->setParent(this);
    side->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int DeskColumns::heightOf(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

int DeskColumns::heightForWidth(int width) const
{
    // At 1000 wide with a side of 300 the main column gets 1000 - 20 - 300 = 680, and the taller
    // column sets the height.
    if (width >= breakpoint)
        return qMax(heightOf(m_main, width - gap - m_sideWidth), heightOf(m_side, m_sideWidth));
    return heightOf(m_main, width) + gap + heightOf(m_side, width);
}

QSize DeskColumns::sizeHint() const
{
    return QSize(breakpoint, heightForWidth(breakpoint));
}

void DeskColumns::place()
{
    const int w = width();
    if (w >= breakpoint) {
        const int mainWidth = w - gap - m_sideWidth;
        m_main->setGeometry(0, 0, mainWidth, qMax(heightOf(m_main, mainWidth), 0));
        m_side->setGeometry(mainWidth + gap, 0, m_sideWidth, heightOf(m_side, m_sideWidth));
        return;
    }
    const int mainHeight = heightOf(m_main, w);
    m_main->setGeometry(0, 0, w, mainHeight);
    m_side->setGeometry(0, mainHeight + gap, w, heightOf(m_side, w));
}

void DeskColumns::resizeEvent(QResizeEvent *)
{
    place();
}

bool DeskColumns::event(QEvent *event)
{
    // Arrives when a child's size needs change. The parent is told, and the children are placed at
    // once, as the widget's own size may stay the same and bring no resize.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}
