#pragma once

#include "games/views/game_kit/game_params.h"
#include "models/cognitive_game_type.h"
#include "models/level_outcome.h"

#include <functional>
#include <optional>

class LevelProgress;
class QWidget;
class VorezController;

// What a campaign run adds to its result: the stars it earned, the time it took (only games
// that keep best times pass one) and the outcome the result sheet shows.
struct CampaignFinish
{
    int stars = 0;
    std::optional<qint64> timeMs;
    LevelOutcome outcome;
};

// The shared part of every game view: how it was opened, the level it plays, and the end of a
// run. The level is read once, so a replay keeps it even after the run moved the adaptive level.
class GameContract final
{
public:
    GameContract(CognitiveGameType type, GameParams params);

    CognitiveGameType type() const { return m_type; }
    const GameParams &params() const { return m_params; }
    VorezController &controller() const { return *m_params.controller; }
    bool isCampaign() const { return m_params.campaignLevel.has_value(); }
    std::optional<int> campaignLevel() const { return m_params.campaignLevel; }
    int difficultyLevel() const { return m_difficultyLevel; }
    int count(int fallback) const { return m_params.count.value_or(fallback); }
    // The game's campaign record.
    LevelProgress progress() const;

    // Levels 1 to 5 report 1, levels 96 to 100 report 20.
    static int campaignDifficulty(int campaignLevel) { return (campaignLevel - 1) / 5 + 1; }

    // Records the run, saves a campaign run's stars, then hands the result to the caller or shows
    // the result sheet over the game. Both controller steps take effect before their first wait,
    // so the sheet and the next-level check already see them; neither is awaited.
    void finish(QWidget *game, const CognitiveGameResult &result, std::optional<CampaignFinish> campaign,
        std::function<void()> playAgain) const;
    // finish() for a game with campaign levels: a campaign run is judged against the record as it
    // was before the run, which saving changes at once.
    void finishLevel(QWidget *game, const CognitiveGameResult &result,
        const std::function<CampaignFinish(const LevelProgress &before)> &judge, std::function<void()> playAgain) const;

private:
    void showSheet(QWidget *game, const CognitiveGameResult &result, std::optional<CampaignFinish> campaign,
        std::function<void()> playAgain) const;

    CognitiveGameType m_type;
    GameParams m_params;
    int m_difficultyLevel;
};
