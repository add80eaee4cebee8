#pragma once

#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QWidget>

class CellLookFades;
class LevelRandom;
class QLabel;
class QPushButton;
class SartBox;
class SartRun;

// The sustained-attention test: the view over a SartRun, at the level read when it opens.
class SartGame final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultTrials = 45;
    static constexpr int borderFadeMs = 60;

    explicit SartGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~SartGame() override;

    SartRun &run() const { return *m_run; }
    // The box's border, one look fading to the run's flash and back.
    const CellLookFades &boxBorder() const;

private:
    void refresh();

    GameContract m_contract;
    SartRun *m_run;
    QLabel *m_status;
    SartBox *m_box;
    QPushButton *m_start;
    QLabel *m_digit;
};
