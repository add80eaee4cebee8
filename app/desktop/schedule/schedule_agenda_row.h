#pragma once

#include "desktop/schedule/desk_schedule_hue.h"
#include "models/vorez_schedule.h"

#include <QAbstractButton>
#include <QDateTime>

// One window of one day in the agenda: colour bar, name, times and a "Skipped" or "Off" badge.
class ScheduleAgendaRow final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ScheduleAgendaRow(QWidget *parent = nullptr);

    void setOccurrence(const VorezSchedule &schedule, const QDateTime &start, const DeskScheduleHue &hue);
    const VorezSchedule &schedule() const { return m_schedule; }
    QString times() const;
    // "Skipped", "Off" or empty.
    QString badge() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool on() const;

    VorezSchedule m_schedule;
    QDateTime m_start;
    DeskScheduleHue m_hue{};
};
