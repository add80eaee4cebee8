#pragma once

#include "games/levels/recall_mode.h"
#include "games/levels/recall_round.h"
#include "games/levels/recall_sum.h"
#include "games/levels/recall_twist.h"

#include <functional>
#include <QStringList>
#include <vector>

class LevelRandom;

// One level of the word-recall campaign: its row of the constant table, copied unchanged, and
// the rules and generators the game and the intro card use. Built only by of().
class RecallLevel
{
public:
    // Clamps the level to 1..100.
    static RecallLevel of(int level);
    // The first level whose fixed twists hold the twist, or 101.
    static int introducedAt(RecallTwist twist);
    static RecallSum makeSum(LevelRandom &random);

    // Study time of a round whose items are shown all together.
    int studyMs() const;
    std::vector<RecallTwist> randomPool() const;
    // The twists of one try: the fixed ones in row order, then surpriseCount drawn ones.
    std::vector<RecallTwist> rollTwists(LevelRandom &random) const;
    QStringList newRules() const;
    RecallRound makeRound(LevelRandom &random) const;

    int level;
    int items;
    int choices;
    RecallMode mode;
    std::vector<RecallTwist> twists;
    int surpriseCount;

private:
    static int firstLevel(const std::function<bool(const RecallLevel &)> &test);
};
