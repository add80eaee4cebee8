#pragma once

#include "desktop/schedule/desk_schedule_hue.h"
#include "models/vorez_schedule.h"

#include <functional>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class ScheduleAgendaRow;

// The week as a list, day by day: each date's windows by start time, or "Nothing scheduled".
// Its rows are kept and filled again at each setWeek.
class DeskScheduleAgenda final : public QWidget
{
    Q_OBJECT

public:
    explicit DeskScheduleAgenda(std::function<void(const VorezSchedule &)> onOpen, QWidget *parent = nullptr);

    void setWeek(const QList<VorezSchedule> &schedules, const QDate &weekStart, const QDateTime &now,
        const QHash<QString, DeskScheduleHue> &hues);

    QList<ScheduleAgendaRow *> rowsOf(int day) const;

private:
    struct Day
    {
        QLabel *header;
        QWidget *todayDot;
        QLabel *empty;
        QVBoxLayout *rows;
        QList<ScheduleAgendaRow *> pool;
    };

    std::function<void(const VorezSchedule &)> m_onOpen;
    QList<Day> m_days;
};
