/*
 * Turns a level and a trial's place in the run into a stage, a time limit and a drawn trial, and a
 * mean answer time into points. stageFor() gives the row of a four-row table that next() reads to
 * draw rule, word, ink and buttons. No state is kept between calls, so the caller passes the
 * previous trial in.
 */
#include "games/views/stroop/stroop_difficulty.h"

#include "games/levels/level_random.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct StroopStage
{
    double wordChance;
    double congruentChance;
    // At most 6, the number of colours: next() draws until it has this many different options.
    int buttons;
    bool misleadingInks;
};

const StroopStage &stroopStage(int stage)
{
    static const std::array<StroopStage, 4> stages{
        {{0.0, 0.25, 2, false}, {0.0, 0.25, 4, false}, {0.3, 0.2, 4, true}, {0.4, 0.2, 6, true}}};
    return stages.at(std::size_t(std::clamp(stage, 0, 3)));
}

} // namespace

const QList<StroopColor> &stroopColors()
{
    static const QList<StroopColor> colors{{u"RED"_s, 0xFFEF4444}, {u"BLUE"_s, 0xFF3B82F6}, {u"GREEN"_s, 0xFF10B981},
        {u"YELLOW"_s, 0xFFFBBF24}, {u"PURPLE"_s, 0xFFA855F7}, {u"ORANGE"_s, 0xFFF97316}};
    return colors;
}

int StroopDifficulty::trialsFor(int level)
{
    // Level 1 gives 6 trials, level 12 gives 9, level 20 and up 11.
    return std::clamp(level / 4 + 6, 6, 11);
}

int StroopDifficulty::timeLimitMs(int level, int index)
{
    const int base = std::clamp(3110 - 110 * level, 900, 3000);
    // Each trial is 3% shorter: level 1 starts at 3000 ms and its sixth trial has 2576.
    return std::max(800, int(std::lround(base * std::pow(0.97, index))));
}

int StroopDifficulty::stageFor(int level, int trial, int total)
{
    // The second half of a run is one stage harder: at level 7, with 7 trials, trial 4 has stage 1
    // and trial 5 stage 2.
    const int band = level <= 4 ? 0 : level <= 9 ? 1 : level <= 14 ? 2 : 3;
    return std::min(band + (2 * (trial - 1) >= total ? 1 : 0), 3);
}

StroopTrial StroopDifficulty::next(LevelRandom &random, const std::optional<StroopTrial> &previous, int stage)
{
    const StroopStage &shape = stroopStage(stage);
    StroopTrial trial;
    trial.rule = random.nextDouble() < shape.wordChance ? StroopRule::word : StroopRule::color;
    // After eight draws a repeat is accepted, which bounds the loop.
    for (int draw = 0; draw < 8; ++draw) {
        trial.wordIndex = random.below(6);
        trial.inkIndex = random.nextDouble() < shape.congruentChance ? trial.wordIndex
                                                                     : (trial.wordIndex + 1 + random.below(5)) % 6;
        const bool repeats = previous && previous->wordIndex == trial.wordIndex && previous->inkIndex == trial.inkIndex;
        if (!repeats)
            break;
    }
    const int answer = trial.answer();
    // The answer the other rule would give, offered whenever it differs.
    const int lure = trial.rule == StroopRule::color ? trial.wordIndex : trial.inkIndex;
    trial.options = {answer};
    if (lure != answer)
        trial.options.append(lure);
    while (trial.options.size() < shape.buttons) {
        const int extra = random.below(6);
        if (!trial.options.contains(extra))
            trial.options.append(extra);
    }
    random.shuffle(trial.options);
    for (int option : trial.options)
        trial.optionInks.append(shape.misleadingInks ? (option + 1 + random.below(5)) % 6 : option);
    return trial;
}

int StroopDifficulty::speedPoints(int meanMs)
{
    if (meanMs < 750)
        return 300;
    // 1150 ms gives 200 points, 1550 ms or more 100.
    return int(std::lround(300 - std::clamp((meanMs - 750) / 4.0, 0.0, 200.0)));
}
