#pragma once

#include "games/views/game_kit/level_intro_card.h"

#include <functional>
#include <QPointer>

class QStackedLayout;
class QVBoxLayout;

// The page a campaign game is laid out on: its header, then a stack that holds the level's intro
// card until the level starts and the play view from then on. Rows a game keeps between the two
// go into column() before addStack().
class CampaignFrame final
{
public:
    // Lays out `page` under the key `key` with `header` on top.
    CampaignFrame(QWidget *page, const QString &key, QWidget *header, int spacing = 12);

    QVBoxLayout *column() const { return m_column; }
    void addStack(QWidget *play);

    // Keeps the intro card up while `shown`, built from `content` when it first appears, so a
    // refresh never rebuilds it; otherwise takes it down.
    void setIntro(bool shown, const std::function<LevelIntroCard::Content()> &content);
    void showPlay(bool playing);

private:
    QVBoxLayout *m_column;
    QWidget *m_introHolder = nullptr;
    QStackedLayout *m_stack = nullptr;
    QPointer<LevelIntroCard> m_intro;
};

// Calls `step` on `run` if it is still there: the intro card and the result sheet can outlive the
// run they start.
template <typename Run> std::function<void()> ifRunAlive(Run *run, void (Run::*step)())
{
    return [guard = QPointer<Run>(run), step] {
        if (guard)
            (guard->*step)();
    };
}
