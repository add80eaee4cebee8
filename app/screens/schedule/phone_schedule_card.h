#pragma once

#include "widgets/schedule_row/schedule_row.h"

#include <QDateTime>

class QLabel;

// One schedule in the phone list: icon, time range, name and days, status, switch and menu.
class PhoneScheduleCard final : public ScheduleRow
{
    Q_OBJECT

public:
    explicit PhoneScheduleCard(const Actions &actions, QWidget *parent = nullptr);

    void setSchedule(const VorezSchedule &schedule, const QDateTime &now);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_time;
    QLabel *m_phoneOnly;
    QLabel *m_name;
    QLabel *m_statusLine;
};
