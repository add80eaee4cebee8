/*
 * Builds the clickable area of a row and joins the row's controls to its actions.
 */
#include "widgets/schedule_row/schedule_row_controls.h"

#include "widgets/toggle_switch.h"

#include <QHBoxLayout>

ScheduleRowArea::ScheduleRowArea()
{
    setCursor(Qt::PointingHandCursor);
}

void ScheduleRowArea::setContent(QWidget *icon, QLayout *lines)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(lines, 1);
}

void ScheduleRowArea::paintEvent(QPaintEvent *)
{ }

// shown is held by reference and read at each click, so it must live as long as row; the actions
// are copied. row is the context of the connections, so they end with it. Call this once per row,
// or a click runs its action twice.
void connectScheduleRow(QWidget *row, const VorezSchedule &shown, const ScheduleRowActions &actions,
    QAbstractButton *area, ToggleSwitch *toggle, QAbstractButton *menu)
{
    QObject::connect(area, &QAbstractButton::clicked, row, [&shown, open = actions.open] {
        if (open)
            open(shown);
    });
    QObject::connect(toggle, &QAbstractButton::clicked, row, [&shown, toggle, change = actions.toggle](bool checked) {
        // Undoes the flip the click has just made: an off switch sends true, goes back to off, and
        // change receives true.
        toggle->setChecked(!checked);
        if (change)
            change(shown, checked);
    });
    QObject::connect(menu, &QAbstractButton::clicked, row, [&shown, menu, show = actions.menu] {
        if (show)
            show(shown, menu);
    });
}
