#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QPointer>
#include <QWidget>

class LevelIntroCard;
class MemoryGridBoard;
class MemoryGridRun;
class QLabel;
class QProgressBar;
class QStackedLayout;
class RoundDots;

// The memory-grid game page: a campaign level (intro card, three rounds, level outcome) when the
// params name one, otherwise four adaptive rounds.
class MemoryGridGame final : public QWidget
{
    Q_OBJECT

public:
    explicit MemoryGridGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~MemoryGridGame() override;

    MemoryGridRun &run() const { return *m_run; }
    MemoryGridBoard &board() const { return *m_board; }

private:
    QWidget *buildHeader();
    QWidget *buildPlay();
    void refresh();
    void refreshIntro();
    void finishTry();
    void leave();

    GameContract m_contract;
    MemoryGridRun *m_run;
    MemoryGridBoard *m_board = nullptr;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_subtitle = nullptr;
    RoundDots *m_dots = nullptr;
    QWidget *m_introHolder = nullptr;
    QPointer<LevelIntroCard> m_intro;
    QLabel *m_banner = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_sizeStat = nullptr;
    QLabel *m_targetsStat = nullptr;
    QLabel *m_mistakesStat = nullptr;
};
