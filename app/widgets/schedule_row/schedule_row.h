#pragma once

#include "desktop/schedule/schedule_tile_rules.h"
#include "models/vorez_schedule.h"

#include <functional>
#include <QWidget>

class QAbstractButton;
class QToolButton;
class ScheduleRowArea;
class ToggleSwitch;

// What a schedule's row offers in the desktop list and the phone list alike.
struct ScheduleRowActions
{
    std::function<void(const VorezSchedule &)> open;
    std::function<void(const VorezSchedule &, bool)> toggle;
    std::function<void(const VorezSchedule &, QWidget *anchor)> menu;
};

// The parts of a schedule's row that both lists share: the schedule shown and its status, the main
// area, the on/off switch and the icon-font menu button, whose clicks go to the actions with the
// schedule shown at the time. Each form lays them out and fills them in its own look.
class ScheduleRow : public QWidget
{
    Q_OBJECT

public:
    using Actions = ScheduleRowActions;

    const VorezSchedule &schedule() const { return m_schedule; }
    QString statusText() const { return m_status.text; }
    ScheduleTileStatus::Tone statusTone() const { return m_status.tone; }
    ToggleSwitch *toggle() const { return m_switch; }
    QAbstractButton *menuButton() const;
    QAbstractButton *mainArea() const;

protected:
    ScheduleRow(const Actions &actions, QChar menuGlyph, QWidget *parent);

    VorezSchedule m_schedule;
    ScheduleTileStatus m_status;
    ScheduleRowArea *m_main;
    ToggleSwitch *m_switch;
    QToolButton *m_menu;
};
