/*
 * Wires the row's controls to its actions once, in the constructor. Each handler copies its action
 * but reads m_schedule at the click, so a derived row can change the schedule without connecting
 * again.
 */
#include "widgets/schedule_row/schedule_row.h"

#include "ui/fonts.h"
#include "widgets/schedule_row/schedule_row_area.h"
#include "widgets/toggle_switch.h"

#include <QToolButton>

ScheduleRow::ScheduleRow(const Actions &actions, QChar menuGlyph, QWidget *parent)
    : QWidget(parent)
    , m_main(new ScheduleRowArea)
    , m_switch(new ToggleSwitch)
    , m_menu(new QToolButton)
{
    m_menu->setText(QString(menuGlyph));
    m_menu->setFont(Fonts::icons(20));
    m_menu->setAutoRaise(true);
    connect(m_main, &QAbstractButton::clicked, this, [this, open = actions.open] {
        if (open)
            open(m_schedule);
    });
    // The switch moves only when the service has changed the schedule and the list refreshes.
    connect(m_switch, &QAbstractButton::clicked, this, [this, toggle = actions.toggle](bool checked) {
        // clicked arrives after the switch has flipped, so this flips it back: an off switch sends
        // checked = true, returns to off, and the action is asked for true.
        m_switch->setChecked(!checked);
        if (toggle)
            toggle(m_schedule, checked);
    });
    connect(m_menu, &QAbstractButton::clicked, this, [this, menu = actions.menu] {
        if (menu)
            menu(m_schedule, m_menu);
    });
}

// Defined here because converting a QToolButton to a QAbstractButton needs the full type, which
// the header only forward-declares.
QAbstractButton *ScheduleRow::menuButton() const
{
    return m_menu;
}

QAbstractButton *ScheduleRow::mainArea() const
{
    return m_main;
}
