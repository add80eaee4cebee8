/*
 * Turns level, trial and stage into the settings of a reaction test: trial count, target window,
 * delay and stage.
 */
#include "games/views/reaction_test/reaction_difficulty.h"

#include "games/levels/level_random.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

int reactionDelayDraw(LevelRandom &random)
{
    const double u = random.nextDouble();
    // Picks a short, medium or long delay with weights of 20, 60 and 20 %.
    if (u < 0.2)
        return 450 + random.below(500);
    if (u < 0.8)
        return 1200 + random.below(1800);
    return 3500 + random.below(2000);
}

} // namespace

int ReactionDifficulty::trialsFor(int level)
{
    return std::clamp(level / 7 + 6, 6, 8);
}

std::optional<int> ReactionDifficulty::targetWindowMs(int stage, int level)
{
    if (stage < 3)
        return std::nullopt;
    // Level 10 gives 900 ms; from level 20 it stays at 700.
    return std::clamp(1100 - 20 * level, 700, 1100);
}

int ReactionDifficulty::nextDelayMs(LevelRandom &random, std::optional<int> lastDelayMs)
{
    int delay = 0;
    for (int draw = 0; draw < 8; ++draw) {
        delay = reactionDelayDraw(random);
        // Redraws delays within 500 ms of the last one, but the eighth draw stands regardless.
        if (!lastDelayMs || std::abs(delay - *lastDelayMs) >= 500)
            break;
    }
    return delay;
}

int ReactionDifficulty::stageFor(int level, int trial, int total)
{
    const int band = level <= 4 ? 0 : level <= 9 ? 1 : level <= 14 ? 2 : 3;
    // Trials count from 1: with 7 trials, the step up starts at trial 5.
    return std::min(band + (2 * (trial - 1) >= total ? 1 : 0), 3);
}

const ReactionStage &ReactionDifficulty::stage(int stage)
{
    static const std::array<ReactionStage, 4> stages{{{0, 0.0, 0}, {64, 0.0, 80}, {48, 0.3, 100}, {36, 0.4, 110}}};
    return stages.at(std::size_t(std::clamp(stage, 0, 3)));
}
