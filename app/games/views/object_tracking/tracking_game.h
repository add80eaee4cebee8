#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/campaign_frame.h"
#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QWidget>

class QLabel;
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
    void refresh();
    LevelIntroCard::Content introContent() const;
    void finishTry();
    void leave();

    GameContract m_contract;
    TrackingRun *m_run;
    CampaignHeader m_header;
    CampaignFrame m_frame;
    TrackingArena *m_arena = nullptr;
    QLabel *m_prompt = nullptr;
    QLabel *m_twistHint = nullptr;
};
