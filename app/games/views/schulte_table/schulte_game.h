#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QPointer>
#include <QWidget>

class LevelIntroCard;
class QLabel;
class QProgressBar;
class QStackedLayout;
class SchulteGrid;
class SchulteRun;

// The Schulte-table page: a campaign level (intro card, a time limit, level outcome) when the
// params name one, otherwise an adaptive try on the params' grid side or the level's.
class SchulteGame final : public QWidget
{
    Q_OBJECT

public:
    explicit SchulteGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~SchulteGame() override;

    SchulteRun &run() const { return *m_run; }
    SchulteGrid &grid() const { return *m_grid; }

private:
    QWidget *buildHeader();
    void refresh();
    void refreshIntro();
    void finishTry();
    void leave();

    GameContract m_contract;
    SchulteRun *m_run;
    SchulteGrid *m_grid = nullptr;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_sequence = nullptr;
    QLabel *m_twists = nullptr;
    QWidget *m_introHolder = nullptr;
    QPointer<LevelIntroCard> m_intro;
    QProgressBar *m_timeBar = nullptr;
    QLabel *m_next = nullptr;
};
