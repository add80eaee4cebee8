/*
 * Declares the campaign page, which keeps one WordRecallRun for its whole life and redraws itself
 * from that run's signals.
 */
#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/campaign_frame.h"
#include "games/views/game_kit/campaign_header.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class RecallChip;
class WordRecallRun;
class WrapLayout;

// The word-recall campaign page: study a list of words or pictures, then pick them out of a
// larger set, three rounds per level.
class WordRecallGame final : public QWidget
{
    Q_OBJECT

public:
    explicit WordRecallGame(GameParams params, std::unique_ptr<LevelRandom> random = {}, QWidget *parent = nullptr);
    ~WordRecallGame() override;

    WordRecallRun &run() const { return *m_run; }

private:
    QWidget *buildPlay();
    void refresh();
    LevelIntroCard::Content introContent() const;
    void refreshStudy();
    void refreshPick();
    void finishTry();
    void leave();

    // Members are initialised in the order declared here: the run needs the contract's level, and
    // the frame needs the header's bar. Keep these four in this order.
    GameContract m_contract;
    WordRecallRun *m_run;
    CampaignHeader m_header;
    CampaignFrame m_frame;
    // The widget pointers from here on are null until buildPlay() fills them in.
    QLabel *m_prompt = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_studyCard = nullptr;
    WrapLayout *m_studyItems = nullptr;
    // This pool grows to the longest list shown so far and never shrinks; m_chips works the same
    // way.
    QList<QLabel *> m_itemLabels;
    QWidget *m_sumCard = nullptr;
    QLabel *m_sumText = nullptr;
    QList<QPushButton *> m_sumButtons;
    QWidget *m_pickView = nullptr;
    WrapLayout *m_choices = nullptr;
    QList<RecallChip *> m_chips;
    QPushButton *m_action = nullptr;
};
