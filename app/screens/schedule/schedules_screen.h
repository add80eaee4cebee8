#pragma once

#include "models/vorez_schedule.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class PhoneScheduleCard;
class QAbstractButton;
class VorezController;

// The phone form's list of schedules: a card per schedule in the order of their next run, new
// ones through the template picker and the editor. It keeps no data; it refreshes in place on
// every notice of the controller or the schedule service.
class SchedulesScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit SchedulesScreen(VorezController &controller, QWidget *parent = nullptr);

    void refresh();
    QCoro::Task<void> pickTemplate();
    QList<PhoneScheduleCard *> cards() const;

private:
    QCoro::Task<void> cardMenu(VorezSchedule schedule, QWidget *anchor);
    void openEditor(const VorezSchedule &schedule, bool isNew);

    VorezController &m_controller;
    QWidget *m_list;
    QWidget *m_empty;
    QAbstractButton *m_newButton;
    QList<PhoneScheduleCard *> m_cards;
};
