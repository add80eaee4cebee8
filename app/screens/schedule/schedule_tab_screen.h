#pragma once

#include <QWidget>

class AppIconStack;
class IconView;
class SettingsGroup;
class SettingsTile;
class VorezController;

// The phone form's Schedule tab: one row per thing that blocks outside a manual session, each
// with a live summary, then the protection settings. It changes nothing itself; rows lead to
// their own screens.
class ScheduleTabScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleTabScreen(VorezController &controller, QWidget *parent = nullptr);

    void refresh();
    SettingsTile *appsRow() const { return m_apps; }
    SettingsTile *schedulesRow() const { return m_schedules; }
    SettingsTile *rulesRow() const { return m_rules; }
    AppIconStack *iconStack() const { return m_stack; }
    IconView *appsChevron() const { return m_appsChevron; }

private:
    // Opens the row's screen as a full page over the shell.
    void push(QWidget *screen);

    VorezController &m_controller;
    SettingsGroup *m_group;
    AppIconStack *m_stack;
    IconView *m_appsChevron;
    SettingsTile *m_apps;
    SettingsTile *m_pause;
    SettingsTile *m_limit;
    SettingsTile *m_schedules;
    SettingsTile *m_rules;
};
