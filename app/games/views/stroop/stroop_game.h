#pragma once

#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QColor>
#include <QList>
#include <QWidget>

class AdaptiveTimeBar;
class GameFade;
class LevelRandom;
class QGridLayout;
class QLabel;
class StroopOptionButton;
class StroopRun;
class StroopWordField;

// The Stroop test: the view over a StroopRun. It reads its level again at every restart, so a
// replay after a recorded run plays at the level the engine just adapted.
class StroopGame final : public QWidget
{
    Q_OBJECT

public:
    explicit StroopGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~StroopGame() override;

    StroopRun &run() const { return *m_run; }
    // The rule banner's change of tint when the rule switches.
    const GameFade &ruleFade() const { return *m_ruleFade; }

    static constexpr int ruleFadeMs = 150;

private:
    void refresh();
    void refreshBar();
    void tintRule(const QColor &tint);

    GameContract m_contract;
    StroopRun *m_run;
    QLabel *m_progress;
    QLabel *m_rule;
    QLabel *m_ruleHint;
    GameFade *m_ruleFade;
    QColor m_ruleFrom;
    QColor m_ruleTo;
    AdaptiveTimeBar *m_bar;
    StroopWordField *m_field;
    QGridLayout *m_grid;
    QList<StroopOptionButton *> m_options; // one per colour, by index
    QList<int> m_laidOut;
};
