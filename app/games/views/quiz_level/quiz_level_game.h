#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/campaign_frame.h"
#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/game_contract.h"

#include <functional>
#include <memory>
#include <QColor>
#include <QList>
#include <QWidget>

class GameChip;
class QLabel;
class QPushButton;
class QuizLevel;
class QuizLevelRun;
class QuizNumberPad;
class QuizTimeBar;

// Plays any level of the two quiz campaigns: intro card, timed questions answered by a tile or on
// the number pad, an optional rule stage, feedback, and the level's result sheet.
class QuizLevelGame final : public QWidget
{
    Q_OBJECT

public:
    using LevelOf = std::function<std::unique_ptr<QuizLevel>(int level)>;

    // Without a campaign level in the params the game plays the campaign's current level.
    QuizLevelGame(CognitiveGameType game, GameParams params, const LevelOf &levelOf, QColor accent, QColor accentDeep,
        std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~QuizLevelGame() override;

    QuizLevelRun &run() const { return *m_run; }

    // The game's code and name line of the header, "MAT01 • MENTAL MATH".
    static QString titleText(CognitiveGameType game);

private:
    QWidget *buildPlay();
    QWidget *buildFeedback();
    void refresh();
    LevelIntroCard::Content introContent() const;
    void refreshOptions();
    void refreshRules();
    void refreshFeedback();
    void finishTry();
    void leave();

    GameContract m_contract;
    QColor m_accent;
    QColor m_accentDeep;
    QuizLevelRun *m_run;
    int m_shownIndex = -1;

    CampaignHeader m_header;
    CampaignFrame m_frame;
    QLabel *m_counter = nullptr;
    QLabel *m_correctLabel = nullptr;
    QuizTimeBar *m_timeBar = nullptr;
    QLabel *m_instruction = nullptr;
    QLabel *m_prompt = nullptr;
    QWidget *m_optionsBox = nullptr;
    QList<QPushButton *> m_options;
    QuizNumberPad *m_pad = nullptr;
    QWidget *m_ruleStage = nullptr;
    QList<QPushButton *> m_rules;
    QWidget *m_feedback = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_whyWrong = nullptr;
    GameChip *m_strategy = nullptr;
    QLabel *m_explanation = nullptr;
    QPushButton *m_next = nullptr;
};
