#pragma once

#include <array>
#include <functional>
#include <QAbstractButton>
#include <QWidget>

class DeskTextLabel;
class NextVorezCard;
class PhoneStreakChip;
class PhoneWeekDots;
class QAbstractButton;
class SkillMap;
class VorezController;

// The phone form's Home tab while no session runs: the greeting, today's status, the session
// start, today's figures, the short workout, the brain summary and the next session, with the
// ways to the streak, the profile, the progress and the schedule. It reads the state object and
// refreshes in place when it notifies.
class HomeScreen final : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> openSchedule;
        std::function<void()> openTraining;
        std::function<void()> openProgress;
        // The full session setup, from the start card's edit and options links.
        std::function<void()> openSetup;
    };

    HomeScreen(VorezController &controller, Actions actions, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildToday();
    QWidget *buildWorkout();
    QWidget *buildBrain();
    void refresh();
    void openWorkout();
    void openStreak();

    VorezController &m_controller;
    Actions m_actions;
    PhoneStreakChip *m_streak = nullptr;
    DeskTextLabel *m_greeting = nullptr;
    DeskTextLabel *m_tagline = nullptr;
    DeskTextLabel *m_status = nullptr;
    DeskTextLabel *m_todayLabel = nullptr;
    PhoneWeekDots *m_dots = nullptr;
    std::array<DeskTextLabel *, 3> m_metrics{};
    DeskTextLabel *m_workoutStatus = nullptr;
    QAbstractButton *m_workoutButton = nullptr;
    bool m_workoutDone = false;
    DeskTextLabel *m_brainScore = nullptr;
    DeskTextLabel *m_brainTrend = nullptr;
    DeskTextLabel *m_brainNext = nullptr;
    SkillMap *m_skillMap = nullptr;
    NextVorezCard *m_next = nullptr;
};

// The flame and the day count that open the streak.
class PhoneStreakChip final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PhoneStreakChip(QWidget *parent = nullptr);

    void setStreak(int days, bool doneToday);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_days = 0;
    bool m_doneToday = false;
};

// Monday to Sunday as dots, green on active days, today's glowing.
class PhoneWeekDots final : public QWidget
{
    Q_OBJECT

public:
    explicit PhoneWeekDots(QWidget *parent = nullptr);

    void setWeek(const std::array<bool, 7> &active, int todayIndex);
    const std::array<bool, 7> &active() const { return m_active; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<bool, 7> m_active{};
    int m_today = 0;
};
