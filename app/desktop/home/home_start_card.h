#pragma once

#include "models/app_info.h"

#include <array>
#include <functional>
#include <QCoro/QCoroTask>
#include <QWidget>

class ActivityButton;
class DeskChoice;
class DeskPrimaryButton;
class DeskTextLabel;
class ProgramGrid;
class StrictRow;
class VorezController;

// The Home page's start card: the activity, the programs and websites to block, the length,
// strict mode and the start button. Every choice goes straight to the controller (or the
// extension bridge); the card shows what they hold at each refresh.
class HomeStartCard final : public QWidget
{
    Q_OBJECT

public:
    HomeStartCard(VorezController &controller, std::function<void()> onStart, QWidget *parent = nullptr);

    void refresh();

    ProgramGrid *grid() const { return m_grid; }
    DeskPrimaryButton *startButton() const { return m_start; }

    static QCoro::Task<void> toggle(VorezController &controller, AppInfo app);
    QCoro::Task<void> openProgramPicker();
    QCoro::Task<void> chooseActivity();
    QCoro::Task<void> chooseCustomLength();

private:
    QWidget *buildLengthChoices();

    VorezController &m_controller;
    std::function<void()> m_onStart;
    ActivityButton *m_activity;
    DeskTextLabel *m_pickedCount;
    ProgramGrid *m_grid;
    std::array<DeskChoice *, 4> m_presets{};
    DeskChoice *m_custom = nullptr;
    StrictRow *m_strict;
    DeskPrimaryButton *m_start;
};
