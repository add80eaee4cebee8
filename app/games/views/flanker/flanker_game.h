#pragma once

#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QWidget>

class AdaptiveTimeBar;
class FlankerRun;
class LevelRandom;
class QLabel;

// The arrow flanker: the view over a FlankerRun, at the level read when it opens.
class FlankerGame final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultTrials = 16;

    explicit FlankerGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~FlankerGame() override;

    FlankerRun &run() const { return *m_run; }

private:
    QWidget *directionButton(bool left);
    void refresh();
    void refreshBar();

    GameContract m_contract;
    FlankerRun *m_run;
    QLabel *m_status;
    AdaptiveTimeBar *m_bar;
    QLabel *m_stimulus;
};
