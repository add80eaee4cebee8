#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/campaign_frame.h"
#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QWidget>

class QLabel;
class QProgressBar;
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
    void refresh();
    LevelIntroCard::Content introContent() const;
    void finishTry();
    void leave();

    GameContract m_contract;
    SchulteRun *m_run;
    CampaignHeader m_header;
    CampaignFrame m_frame;
    SchulteGrid *m_grid = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_sequence = nullptr;
    QLabel *m_twists = nullptr;
    QProgressBar *m_timeBar = nullptr;
    QLabel *m_next = nullptr;
};
