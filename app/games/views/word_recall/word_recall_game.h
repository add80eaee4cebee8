#pragma once

#include "games/levels/level_random.h"
#include "games/views/game_kit/game_contract.h"

#include <memory>
#include <QList>
#include <QPointer>
#include <QWidget>

class LevelIntroCard;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class RecallChip;
class RoundDots;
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
    QWidget *buildHeader();
    QWidget *buildPlay();
    void refresh();
    void refreshIntro();
    void refreshStudy();
    void refreshPick();
    void finishTry();
    void leave();

    GameContract m_contract;
    WordRecallRun *m_run;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_subtitle = nullptr;
    RoundDots *m_dots = nullptr;
    QWidget *m_introHolder = nullptr;
    QPointer<LevelIntroCard> m_intro;
    QLabel *m_prompt = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_studyCard = nullptr;
    WrapLayout *m_studyItems = nullptr;
    QList<QLabel *> m_itemLabels;
    QWidget *m_sumCard = nullptr;
    QLabel *m_sumText = nullptr;
    QList<QPushButton *> m_sumButtons;
    QWidget *m_pickView = nullptr;
    WrapLayout *m_choices = nullptr;
    QList<RecallChip *> m_chips;
    QPushButton *m_action = nullptr;
};
