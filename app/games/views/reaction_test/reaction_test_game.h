#pragma once

#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QList>
#include <QWidget>

class LevelRandom;
class QHBoxLayout;
class QLabel;
class ReactionRun;
class ReactionCircle;
class ReactionTapArea;

// The reaction test: the view over a ReactionRun. It reads its level again at every restart, so a
// replay after a recorded run plays at the level the engine just adapted.
class ReactionTestGame final : public QWidget
{
    Q_OBJECT

public:
    explicit ReactionTestGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~ReactionTestGame() override;

    ReactionRun &run() const { return *m_run; }

private:
    void refresh();

    GameContract m_contract;
    ReactionRun *m_run;
    QLabel *m_progress;
    ReactionTapArea *m_area;
    QLabel *m_badge;
    QLabel *m_header;
    QLabel *m_message;
    QWidget *m_chips;
    QHBoxLayout *m_chipRow;
    QList<QLabel *> m_chipLabels;
    ReactionCircle *m_target;
    ReactionCircle *m_decoy;
};
