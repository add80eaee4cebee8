/*
 * Ties one memory-grid run to the widgets that show it: the run decides what happens, and the page
 * mirrors its state and hands the final result to the contract.
 */
#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/campaign_frame.h"
#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QWidget>

class MemoryGridBoard;
class MemoryGridRun;
class QLabel;
class QProgressBar;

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
    QWidget *buildPlay();
    void refresh();
    LevelIntroCard::Content introContent() const;
    void finishTry();
    void leave();

    // Keep this order, as members are initialised from top to bottom: the run reads the contract,
    // the header reads both, and the frame takes the header's bar.
    GameContract m_contract;
    MemoryGridRun *m_run;
    CampaignHeader m_header;
    CampaignFrame m_frame;
    // This and the pointers below are null until buildPlay() fills them.
    MemoryGridBoard *m_board = nullptr;
    QLabel *m_banner = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_sizeStat = nullptr;
    QLabel *m_targetsStat = nullptr;
    QLabel *m_mistakesStat = nullptr;
};
