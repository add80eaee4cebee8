#pragma once

#include "desktop/schedule/schedule_tile_rules.h"
#include "models/vorez_schedule.h"
#include "widgets/schedule_row/schedule_row_controls.h"

#include <QDateTime>
#include <QWidget>

class QAbstractButton;
class QLabel;
class ToggleSwitch;

// One schedule in the phone list: icon, time range, name and days, status, switch and menu.
class PhoneScheduleCard final : public QWidget
{
    Q_OBJECT

public:
    using Actions = ScheduleRowActions;

    explicit PhoneScheduleCard(const Actions &actions, QWidget *parent = nullptr);

    void setSchedule(const VorezSchedule &schedule, const QDateTime &now);
    const VorezSchedule &schedule() const { return m_schedule; }
    QString statusText() const { return m_status.text; }
    ScheduleTileStatus::Tone statusTone() const { return m_status.tone; }
    ToggleSwitch *toggle() const { return m_switch; }
    QAbstractButton *menuButton() const { return m_menu; }
    QAbstractButton *mainArea() const { return m_main; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VorezSchedule m_schedule;
    ScheduleTileStatus m_status;
    ScheduleRowArea *m_main;
    QLabel *m_icon;
    QLabel *m_time;
    QLabel *m_phoneOnly;
    QLabel *m_name;
    QLabel *m_statusLine;
    ToggleSwitch *m_switch;
    QAbstractButton *m_menu;
};
