/*
 * Builds frameless, see-through scroll areas whose content follows the viewport's width, either
 * centred under a width limit or filling it.
 */
#include "widgets/centred_scroll.h"

#include <QHBoxLayout>
#include <QScrollArea>

QWidget *centredColumn(QWidget *column, int maxWidth, int sideMargin)
{
    column->setMaximumWidth(maxWidth);
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(sideMargin, 0, sideMargin, 0);
    // Added without an alignment, the column fills the row up to its maximum width and is centred
    // in what is left over.
    centre->addWidget(column);
    return content;
}

QScrollArea *centredScroll(QWidget *column, int maxWidth, int sideMargin)
{
    QWidget *content = centredColumn(column, maxWidth, sideMargin);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    return scroll;
}

QScrollArea *plainScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
