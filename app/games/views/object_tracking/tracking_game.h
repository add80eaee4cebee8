#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QPointer>
#include <QWidget>

class LevelIntroCard;
class QLabel;
class QStackedLayout;
class RoundDots;
class TrackingArena;
class TrackingRun;

// The object-tracking page: a campaign level (intro card, three rounds, level outcome) when the
// params name one, otherwise adaptive rounds (the params' count, 4 by default).
class TrackingGame final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultRounds = 4;

    explicit TrackingGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~TrackingGame() override;

    TrackingRun &run() const { return *m_run; }
    TrackingArena &arena() const { return *m_arena; }

private:
    QWidget *buildHeader();
    void refresh();
    void refreshIntro();
    void finishTry();
    void leave();

    GameContract m_contract;
    TrackingRun *m_run;
    TrackingArena *m_arena = nullptr;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_subtitle = nullptr;
    RoundDots *m_dots = nullptr;
    QWidget *m_introHolder = nullptr;
    QPointer<LevelIntroCard> m_intro;
    QLabel *m_prompt = nullptr;
    QLabel *m_twistHint = nullptr;
};
