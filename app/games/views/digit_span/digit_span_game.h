#pragma once

#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QList>
#include <QWidget>

class DigitSpanDisc;
class DigitSpanRun;
class LevelRandom;
class QLabel;
class QHBoxLayout;

// The forward digit span test: the view over a DigitSpanRun, at the level read when it opens.
class DigitSpanGame final : public QWidget
{
    Q_OBJECT

public:
    explicit DigitSpanGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~DigitSpanGame() override;

    DigitSpanRun &run() const { return *m_run; }
    const GameContract &contract() const { return m_contract; }

private:
    QWidget *buildKeypad();
    void refresh();

    GameContract m_contract;
    DigitSpanRun *m_run;
    QLabel *m_status;
    QLabel *m_banner;
    DigitSpanDisc *m_disc;
    QWidget *m_boxes;
    QHBoxLayout *m_boxRow;
    QList<QLabel *> m_boxLabels;
    QWidget *m_keypad;
};
