#pragma once

#include <array>
#include <QWidget>

class DeskStat;
class ElidedLine;
class VorezController;
class WeekDots;

// Today's numbers on the Home page: minutes focused, sessions, opens stopped, the most blocked
// program and this week's active days.
class HomeTodayCard final : public QWidget
{
    Q_OBJECT

public:
    explicit HomeTodayCard(QWidget *parent = nullptr);

    void refresh(const VorezController &controller);

private:
    DeskStat *m_minutes;
    DeskStat *m_sessions;
    DeskStat *m_blocked;
    ElidedLine *m_mostBlocked;
    WeekDots *m_week;
};

// Seven dots, Monday to Sunday, green on an active day, today's ringed; the first letter of the
// day under each.
class WeekDots final : public QWidget
{
    Q_OBJECT

public:
    explicit WeekDots(QWidget *parent = nullptr);

    // todayIndex: 0 for Monday.
    void setWeek(const std::array<bool, 7> &active, int todayIndex);
    const std::array<bool, 7> &week() const { return m_active; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<bool, 7> m_active{};
    int m_today = 0;
};
