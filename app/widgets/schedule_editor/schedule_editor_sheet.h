#pragma once

#include "models/vorez_schedule.h"
#include "widgets/schedule_editor/schedule_draft.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class DeskChoice;
class ScheduleChoiceCard;
class ScheduleTimeButton;
class QAbstractButton;
class DropDownField;
class QLabel;
class RoundedField;
class SideScrollStrip;
class ToggleSwitch;
class VorezController;

// The one place a schedule is created or changed, in both forms: name and icon, time, repeat,
// apps and session. It checks the input on save and hands the record to the schedule service;
// closed without saving, everything typed is dropped.
class ScheduleEditorSheet final : public QWidget
{
    Q_OBJECT

public:
    ScheduleEditorSheet(VorezController &controller, bool isNew, VorezSchedule schedule, QWidget *parent = nullptr);

    // Opens the sheet and completes when it closes.
    static QCoro::Task<void> show(QWidget *context, VorezController &controller, bool isNew, VorezSchedule schedule);

    QCoro::Task<void> save();
    QCoro::Task<void> pickTime(bool start);
    QCoro::Task<void> pickDate();
    QCoro::Task<void> pickApps();

    const ScheduleDraft &draft() const { return m_draft; }
    bool saving() const { return m_saving; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildNameSection();
    QWidget *buildTimeSection();
    QWidget *buildRepeatSection();
    QWidget *buildAppsSection();
    QWidget *buildSessionSection();
    void refresh();
    void close();

    VorezController &m_controller;
    bool m_isNew;
    VorezSchedule m_schedule;
    ScheduleDraft m_draft;
    bool m_saving = false;
    QLabel *m_iconTile = nullptr;
    RoundedField *m_name = nullptr;
    SideScrollStrip *m_iconStrip = nullptr;
    QList<ScheduleChoiceCard *> m_icons;
    ScheduleTimeButton *m_startButton = nullptr;
    ScheduleTimeButton *m_endButton = nullptr;
    QLabel *m_duration = nullptr;
    QList<DeskChoice *> m_repeats;
    QWidget *m_dayRow = nullptr;
    QList<QAbstractButton *> m_days;
    QAbstractButton *m_onceRow = nullptr;
    QWidget *m_appsSection = nullptr;
    ToggleSwitch *m_distraction = nullptr;
    QAbstractButton *m_chooseApps = nullptr;
    ScheduleChoiceCard *m_strict = nullptr;
    ScheduleChoiceCard *m_gentle = nullptr;
    DropDownField *m_topic = nullptr;
    ToggleSwitch *m_remind = nullptr;
    QAbstractButton *m_saveButton = nullptr;
};
