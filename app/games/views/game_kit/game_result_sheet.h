#pragma once

#include "models/cognitive_game_result.h"
#include "models/level_outcome.h"

#include <functional>
#include <optional>
#include <QWidget>

class VorezController;

// The sheet a game shows over itself when a run ends and no caller took the result. It can be
// left only through its buttons, and the first press wins: later presses do nothing.
class GameResultSheet final : public QWidget
{
    Q_OBJECT

public:
    // An empty onNextLevel means the next campaign level is not open.
    GameResultSheet(const VorezController &controller, const CognitiveGameResult &result,
        std::optional<LevelOutcome> outcome, std::function<void()> onPlayAgain, std::function<void()> onDone,
        std::function<void()> onNextLevel, QWidget *parent = nullptr);

    // Five stars by score, never fewer than one.
    static int scoreStars(int score);
    // The chip under the stars of an adaptive run.
    static QString levelChipText(int change, int difficultyLevel, int now);
    static QString codeChipText(const CognitiveGameResult &result, const std::optional<LevelOutcome> &outcome);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void continueWith(const std::function<void()> &action);

    bool m_acted = false;
};
