#pragma once

#include "models/cognitive_game_result.h"
#include "models/daily_challenge_plan.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QVBoxLayout;
class SegmentBar;
class VorezController;

// Today's four planned games back to back, each at its planned level, then a summary with the
// completion reward, the change of the skill map and an insight. The bonus variant is one more
// round on a day whose challenge is done.
class DailyChallengeScreen final : public QWidget
{
    Q_OBJECT

public:
    DailyChallengeScreen(VorezController &controller, bool bonus, QWidget *parent = nullptr);

    // The challenge opens only once every game the plan can hold has a view.
    static bool gamesReady();
    // Pushes the challenge over the page that holds the widget, when it can open.
    static void open(QWidget *from, VorezController &controller, bool bonus);
    // Trials or rounds the challenge passes, for the games that take a count.
    static std::optional<int> countFor(CognitiveGameType game);
    static QString prioritySentence(CognitiveDomain domain, std::optional<double> score);

    const DailyChallengePlan &plan() const { return m_plan; }
    int currentGame() const { return m_current; }
    bool isFinished() const { return m_finished; }

private:
    QWidget *buildLineupScreen();
    QWidget *buildPlayingView();
    QWidget *buildGame(int index);
    void start();
    void showCurrentGame();
    void onGameCompleted(const CognitiveGameResult &result);
    void finishDailyChallenge();
    QCoro::Task<void> confirmExit();
    void completeAndReturn();
    void closeScreen();

    VorezController &m_controller;
    bool m_bonus;
    DailyChallengePlan m_plan;
    QList<CognitiveGameResult> m_results;
    QMap<CognitiveGameType, int> m_levelChanges;
    int m_current = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_closing = false;
    qint64 m_startMs = 0;

    QStackedLayout *m_stack;
    QLabel *m_gameLine = nullptr;
    SegmentBar *m_bar = nullptr;
    QVBoxLayout *m_gameHolder = nullptr;
    QPointer<QWidget> m_game;
};
