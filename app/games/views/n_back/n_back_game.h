#pragma once

#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QList>
#include <QWidget>

class LevelRandom;
class NBackGrid;
class NBackRun;
class QLabel;
class QPushButton;

// The spatial n-back: the view over an NBackRun, at the level read when it opens.
class NBackGame final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultTrials = 20;

    explicit NBackGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~NBackGame() override;

    NBackRun &run() const { return *m_run; }
    const NBackGrid &grid() const { return *m_grid; }

private:
    void refresh();

    GameContract m_contract;
    NBackRun *m_run;
    QLabel *m_status;
    NBackGrid *m_grid;
    QPushButton *m_start;
    QPushButton *m_match;
    QLabel *m_tally;
};
