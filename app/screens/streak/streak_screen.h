#pragma once

#include <array>
#include <QWidget>

class ClockTimer;
class DeskTextLabel;
class DeskPrimaryButton;
class PageCard;
class QGridLayout;
class ShareBar;
class StreakDayCell;
class StreakIconDisc;
class StreakTimeLeftChip;
class VorezController;

// The streak in full: the hero with today's status and the time left, this week and this month
// as calendars of active days, the six badges, four numbers and the rules. Everything is read
// from the state object and refreshed in place when it notifies; the time left follows the
// clock each minute while it shows.
class StreakScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit StreakScreen(VorezController &controller, QWidget *parent = nullptr);

    // Rows the month grid uses for the month shown.
    int monthRows() const { return m_monthRows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildHero();
    QWidget *buildWeek();
    QWidget *buildMonth();
    QWidget *buildMilestones();
    QWidget *buildNumbers();
    QWidget *buildRules();
    void refresh();
    void refreshHero(int streak, int best, bool activeToday);
    void refreshTimeLeft();
    void closeSelf();
    void onStart();

    VorezController &m_controller;
    StreakIconDisc *m_flame = nullptr;
    DeskTextLabel *m_number = nullptr;
    DeskTextLabel *m_best = nullptr;
    PageCard *m_status = nullptr;
    StreakIconDisc *m_statusIcon = nullptr;
    DeskTextLabel *m_statusTitle = nullptr;
    StreakTimeLeftChip *m_timeLeft = nullptr;
    DeskTextLabel *m_statusText = nullptr;
    DeskPrimaryButton *m_start = nullptr;
    ClockTimer *m_minuteTick = nullptr;
    DeskTextLabel *m_weekCount = nullptr;
    std::array<DeskTextLabel *, 7> m_weekLetters{};
    std::array<StreakDayCell *, 7> m_weekDays{};
    DeskTextLabel *m_monthTitle = nullptr;
    DeskTextLabel *m_monthCount = nullptr;
    std::array<StreakDayCell *, 42> m_monthDays{};
    int m_monthRows = 0;
    DeskTextLabel *m_next = nullptr;
    DeskTextLabel *m_daysLeft = nullptr;
    ShareBar *m_bar = nullptr;
    std::array<PageCard *, 6> m_badges{};
    std::array<StreakIconDisc *, 6> m_badgeIcons{};
    std::array<DeskTextLabel *, 6> m_badgeStatus{};
    std::array<DeskTextLabel *, 4> m_numbers{};
};
