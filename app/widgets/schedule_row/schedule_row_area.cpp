/*
 * A button with no look of its own that holds the row's icon and lines as its content.
 */
#include "widgets/schedule_row/schedule_row_area.h"

#include <QHBoxLayout>

ScheduleRowArea::ScheduleRowArea()
{
    setCursor(Qt::PointingHandCursor);
}

void ScheduleRowArea::setContent(QWidget *icon, QLayout *lines)
{
    // Call this once per area, as a widget accepts only one layout.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
}

// Empty but required: QAbstractButton leaves paintEvent pure virtual.
void ScheduleRowArea::paintEvent(QPaintEvent *)
{ }
