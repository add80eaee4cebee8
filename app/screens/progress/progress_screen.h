#pragma once

#include "json.h"

#include <array>
#include <functional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class CognitiveProfileCard;
class DeskTextLabel;
class ProgressWeekBars;
class QAbstractButton;
class QVBoxLayout;
class VorezController;

// The week in minutes, sessions and games, what was blocked against last week, the brain skills,
// recent activity and all-time totals. Reads the state object at each notification and asks for
// the back end's activity feed once, outside the phone form.
class ProgressScreen final : public QWidget
{
    Q_OBJECT

public:
    // onOpenGames is where the brain-skills card's training button leads: the games.
    ProgressScreen(VorezController &controller, std::function<void()> onStartSession,
        std::function<void()> onOpenGames = {}, QWidget *parent = nullptr);

    const QList<Json> &feed() const { return m_feed; }

private:
    QWidget *section(const QString &title, QWidget *content, QWidget *trailing = nullptr);
    QWidget *buildWeekCard();
    QWidget *buildDistractionsCard();
    QWidget *buildRecent();
    QWidget *buildAllTime();
    void placeSkillsCard();
    QCoro::Task<void> loadActivityFeed();
    void refresh();
    void refreshRecent();
    void openHistory();

    VorezController &m_controller;
    std::function<void()> m_onStartSession;
    std::function<void()> m_onOpenGames;
    QList<Json> m_feed;
    DeskTextLabel *m_weekMinutes = nullptr;
    DeskTextLabel *m_weekDelta = nullptr;
    ProgressWeekBars *m_bars = nullptr;
    QAbstractButton *m_start = nullptr;
    std::array<DeskTextLabel *, 6> m_minis{}; // value, label for streak, sessions, games
    DeskTextLabel *m_blocked = nullptr;
    DeskTextLabel *m_blockedDelta = nullptr;
    QWidget *m_topRows = nullptr;
    QVBoxLayout *m_topLayout = nullptr;
    DeskTextLabel *m_nothingBlocked = nullptr;
    QList<std::pair<QString, int>> m_shownTop;
    QAbstractButton *m_seeAll = nullptr;
    QVBoxLayout *m_recentLayout = nullptr;
    QWidget *m_recentEmpty = nullptr;
    QList<QWidget *> m_recentRows;
    QString m_shownRecentKey;
    std::array<DeskTextLabel *, 4> m_allTime{};
    QVBoxLayout *m_skillsSlot = nullptr;
    CognitiveProfileCard *m_skills = nullptr;
    bool m_skillsDark = false;
};

// The seven day bars of the week card, today's opaque.
class ProgressWeekBars final : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressWeekBars(QWidget *parent = nullptr);

    void setWeek(const std::array<int, 7> &minutesByDay, int todayIndex);
    const std::array<double, 7> &heights() const { return m_heights; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<double, 7> m_heights{};
    std::array<int, 7> m_minutes{};
    int m_today = 0;
};
