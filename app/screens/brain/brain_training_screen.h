#pragma once

#include "models/daily_challenge_plan.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class GameChip;
class QLabel;
class VorezController;

// The home of brain training: the daily challenge card, the two feature cards and the catalogue
// of games. It keeps no data: its host calls refresh, and it refreshes itself after the daily
// challenge closes.
class BrainTrainingScreen final : public QWidget
{
    Q_OBJECT

public:
    enum class DailyState { notDone, done, bonusUnlocked };

    BrainTrainingScreen(VorezController &controller, bool embedded, QWidget *parent = nullptr);

    void refresh();
    bool isEmbedded() const { return m_embedded; }

    static DailyState dailyState(const VorezController &controller);
    static QString dailyBadgeText(DailyState state);
    static QString dailyXpLabel(DailyState state);
    static QString dailyButtonLabel(DailyState state);
    static QString planLine(const DailyChallengePlan &plan);
    static QString chipText(const VorezController &controller, CognitiveGameType game);

private:
    QWidget *buildDailyCard();
    QWidget *buildFeatureRow();
    QWidget *buildCatalogCard(int index);
    void onDailyChallengeTap();
    QCoro::Task<void> tapDaily();
    QCoro::Task<void> openDailyChallenge(bool bonus);
    void openCatalogEntry(int index);

    VorezController &m_controller;
    bool m_embedded;
    // A tap is taken only when no earlier tap is still on its way: a second bonus round would
    // otherwise stack on the first and one unlock would pay twice.
    bool m_dailyBusy = false;
    QLabel *m_badge = nullptr;
    QLabel *m_description = nullptr;
    GameChip *m_xpChip = nullptr;
    GameChip *m_button = nullptr;
    QList<GameChip *> m_levelChips;
};
