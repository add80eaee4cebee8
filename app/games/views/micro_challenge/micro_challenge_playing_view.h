#pragma once

#include <QList>
#include <QWidget>

class MicroChallengeRun;
class MicroChoiceTile;
class MicroGridTile;
class MicroTimeBar;
class QLabel;
class QStackedWidget;
class TabularLabel;

// The running puzzle: tag and countdown, time bar, instruction, count and the board of the kind.
// Built once; refresh() updates it in place from the run.
class MicroChallengePlayingView final : public QWidget
{
    Q_OBJECT

public:
    explicit MicroChallengePlayingView(MicroChallengeRun *run, QWidget *parent = nullptr);

    void refresh();

private:
    QWidget *buildColorBoard();
    QWidget *buildMathBoard();
    QWidget *buildFlashBoard();
    void refreshColorBoard();
    void refreshMathBoard();
    void refreshFlashBoard();

    MicroChallengeRun *m_run;
    QLabel *m_tag;
    TabularLabel *m_countdown;
    MicroTimeBar *m_bar;
    QLabel *m_instruction;
    QLabel *m_correct;
    QStackedWidget *m_boards;
    QLabel *m_word = nullptr;
    QList<MicroChoiceTile *> m_colorTiles;
    QLabel *m_question = nullptr;
    QList<MicroChoiceTile *> m_mathTiles;
    QLabel *m_flashStatus = nullptr;
    QWidget *m_grid = nullptr;
    QList<MicroGridTile *> m_cells;
};
