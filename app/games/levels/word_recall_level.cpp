/*
 * Turns a level number into the settings of one recall level, and those into rounds. of() copies a
 * row of the constant table into a RecallLevel; the other members work from the copied fields,
 * from other rows reached through of() and introducedAt(), and from the random source the caller
 * passes in. Nothing changes between calls except that random source, so the order in which
 * rounds, twists and sums are made decides which random numbers each of them gets.
 */
#include "games/levels/word_recall_level.h"

#include "games/levels/level_table.h"
#include "games/levels/recall_items.h"
#include "games/levels/surprise_rule.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The rows below fill these fields by position, so the field order must match the columns;
// swapping two int fields would still compile and mix up their values.
struct W
{
    int level;
    int items;
    int choices;
    RecallMode mode;
    // Room for three twists, which level 97 fills.
    FixedTwists<RecallTwist, 3> twists;
    int surpriseCount;
};

// Expects a level from 1 to 100 and does not check it; of() clamps before it calls. The table is
// static, so the returned reference stays valid.
const W &recallRow(int level)
{
    using enum RecallMode;
    using enum RecallTwist;
    // level, items, choices, mode, fixed twists (in listed order), surprise count
    static constexpr std::array<W, 100> rows{{
        {1, 3, 6, words, {}, 0},
        {2, 4, 7, words, {}, 0},
        {3, 4, 8, words, {}, 0},
        {4, 3, 6, pictures, {}, 0},
        {5, 5, 9, words, {}, 0},
        {6, 4, 8, pictures, {}, 0},
        {7, 3, 6, words, {inOrder}, 0},
        {8, 5, 10, words, {}, 0},
        {9, 4, 8, words, {oneByOne}, 0},
        {10, 6, 11, words, {}, 0},
        {11, 4, 8, lookalike, {}, 0},
        {12, 5, 9, pictures, {}, 0},
        {13, 6, 12, words, {}, 0},
        {14, 4, 8, words, {inOrder}, 0},
        {15, 5, 10, pictures, {oneByOne}, 0},
        {16, 5, 9, lookalike, {}, 0},
        {17, 4, 8, words, {interference}, 0},
        {18, 6, 11, pictures, {}, 0},
        {19, 5, 10, words, {}, 1},
        {20, 7, 12, words, {}, 0},
        {21, 5, 10, lookalike, {}, 0},
        {22, 6, 11, words, {oneByOne}, 0},
        {23, 5, 10, pictures, {inOrder}, 0},
        {24, 7, 12, pictures, {}, 0},
        {25, 6, 11, lookalike, {}, 1},
        {26, 5, 10, words, {inOrder, oneByOne}, 0},
        {27, 7, 13, words, {}, 0},
        {28, 6, 11, pictures, {interference}, 0},
        {29, 6, 12, lookalike, {}, 0},
        {30, 8, 14, words, {}, 1},
        {31, 6, 12, words, {}, 1},
        {32, 7, 13, pictures, {}, 0},
        {33, 6, 12, lookalike, {oneByOne}, 0},
        {34, 5, 10, words, {inOrder, interference}, 0},
        {35, 8, 14, pictures, {}, 0},
        {36, 7, 13, lookalike, {}, 0},
        {37, 7, 13, words, {}, 1},
        {38, 6, 12, pictures, {inOrder}, 0},
        {39, 7, 14, lookalike, {}, 1},
        {40, 8, 15, words, {}, 1},
        {41, 7, 13, words, {}, 2},
        {42, 8, 14, pictures, {oneByOne}, 0},
        {43, 7, 14, lookalike, {interference}, 0},
        {44, 6, 12, words, {inOrder}, 0},
        {45, 8, 15, pictures, {}, 1},
        {46, 8, 15, lookalike, {}, 0},
        {47, 7, 14, words, {oneByOne, interference}, 0},
        {48, 7, 14, pictures, {inOrder}, 0},
        {49, 8, 15, lookalike, {}, 1},
        {50, 9, 16, words, {}, 1},
        {51, 8, 15, words, {}, 1},
        {52, 8, 16, pictures, {}, 0},
        {53, 8, 16, lookalike, {oneByOne}, 0},
        {54, 7, 14, words, {inOrder}, 0},
        {55, 9, 17, pictures, {}, 1},
        {56, 8, 16, lookalike, {interference}, 0},
        {57, 9, 17, words, {}, 0},
        {58, 7, 14, pictures, {inOrder, oneByOne}, 0},
        {59, 9, 17, lookalike, {}, 1},
        {60, 9, 18, words, {}, 2},
        {61, 8, 16, words, {}, 2},
        {62, 9, 18, pictures, {}, 0},
        {63, 8, 16, lookalike, {inOrder}, 0},
        {64, 9, 18, words, {oneByOne}, 0},
        {65, 8, 16, pictures, {interference}, 0},
        {66, 9, 18, lookalike, {}, 0},
        {67, 8, 16, words, {inOrder, interference}, 0},
        {68, 9, 18, pictures, {}, 1},
        {69, 9, 18, lookalike, {}, 1},
        {70, 10, 18, words, {}, 2},
        {71, 8, 16, words, {}, 2},
        {72, 9, 18, pictures, {oneByOne}, 0},
        {73, 8, 16, lookalike, {inOrder}, 0},
        {74, 9, 18, words, {interference}, 0},
        {75, 8, 16, pictures, {inOrder, oneByOne}, 0},
        {76, 9, 18, lookalike, {oneByOne}, 0},
        {77, 9, 18, words, {}, 1},
        {78, 8, 16, pictures, {}, 2},
        {79, 9, 18, lookalike, {interference}, 0},
        {80, 10, 19, words, {}, 2},
        {81, 9, 18, words, {}, 2},
        {82, 9, 18, pictures, {inOrder}, 0},
        {83, 9, 18, lookalike, {}, 2},
        {84, 8, 16, words, {inOrder, oneByOne}, 0},
        {85, 10, 19, pictures, {}, 1},
        {86, 9, 18, lookalike, {inOrder}, 0},
        {87, 10, 19, words, {oneByOne, interference}, 0},
        {88, 9, 18, pictures, {interference, oneByOne}, 0},
        {89, 10, 19, lookalike, {}, 1},
        {90, 10, 20, words, {}, 2},
        {91, 9, 18, words, {inOrder, interference}, 0},
        {92, 10, 20, pictures, {}, 1},
        {93, 9, 18, lookalike, {oneByOne, inOrder}, 0},
        {94, 10, 20, words, {oneByOne}, 0},
        {95, 9, 18, pictures, {}, 2},
        {96, 10, 20, lookalike, {interference}, 0},
        {97, 9, 18, words, {inOrder, oneByOne, interference}, 0},
        {98, 10, 20, pictures, {inOrder}, 0},
        {99, 10, 20, lookalike, {}, 2},
        {100, 10, 20, words, {}, 2},
    }};
    // The lookup below relies on row n standing at index n - 1, level 7 at index 6 for example, so
    // the numbering is checked at compile time.
    static_assert(numberedInOrder(rows));
    return rows[static_cast<std::size_t>(level - 1)];
}

// Each kept group gives its first word as a target; the distractors go round the kept groups,
// second words first, then third words, and so on.
void drawLookalikes(LevelRandom &random, int items, int choices, QStringList &targets, QStringList &distractors)
{
    // A local copy, since both the words inside each group and the groups themselves are reordered
    // here.
    QList<QStringList> groups = recallLookalikeGroups();
    for (QStringList &group : groups) {
        random.shuffle(group);
    }
    random.shuffle(groups);
    // Needs at least as many groups as items: resize would fill a shortage with empty lists, which
    // have no first word to take. The lookalike rows ask for 10 groups at most.
    groups.resize(items);
    for (const QStringList &group : groups) {
        targets << group.first();
    }
    const auto kept = groups.size();
    for (qsizetype i = 0; i < choices - items; ++i) {
        // With 5 items and 9 choices, i runs from 0 to 3 and groups 0 to 3 each give their word at
        // index 1, while group 4 gives none. No lookalike row has more than twice as many choices
        // as items, so i / kept stays 0 and two words per group are enough.
        distractors << groups[i % kept][i / kept + 1];
    }
}

} // namespace

RecallLevel RecallLevel::of(int level)
{
    // The clamped number also becomes the level field, so of(0) is level 1 and of(500) is level
    // 100.
    const W &r = recallRow(std::clamp(level, 1, 100));
    return {r.level, r.items, r.choices, r.mode, r.twists.toVector(), r.surpriseCount};
}

int RecallLevel::firstLevel(const std::function<bool(const RecallLevel &)> &test)
{
    return firstLevelPassing<RecallLevel>(test);
}

int RecallLevel::introducedAt(RecallTwist twist)
{
    // By the table this gives 7 for inOrder, 9 for oneByOne and 17 for interference.
    return firstLevel([twist](const RecallLevel &candidate) { return holds(candidate.twists, twist); });
}

// Time grows with the number of items, shrinks in steps after levels 20, 50 and 80, and is cut
// again for pictures. Level 4 has 3 pictures: 3 * 1100 + 1000 = 4300, times 1.0, times 0.85, gives
// 3655 ms.
int RecallLevel::studyMs() const
{
    const int base = items * 1100 + 1000;
    const double factor = level <= 20 ? 1.0 : level <= 50 ? 0.85 : level <= 80 ? 0.75 : 0.65;
    // Multiplied in exactly this order: the other order gives 7080 instead of 7081 at levels 35, 42, 45.
    return static_cast<int>(std::lround(base * factor * (mode == RecallMode::pictures ? 0.85 : 1.0)));
}

std::vector<RecallTwist> RecallLevel::randomPool() const
{
    std::vector<RecallTwist> pool;
    for (const RecallTwist twist : allRecallTwists) {
        // The comparison is strict, so a twist cannot be drawn at the level that introduces it,
        // and a fixed twist is left out so that it cannot come twice. At level 8 only inOrder,
        // introduced at 7, can qualify.
        if (introducedAt(twist) < level && !holds(twists, twist)) {
            pool.push_back(twist);
        }
    }
    return pool;
}

std::vector<RecallTwist> RecallLevel::rollTwists(LevelRandom &random) const
{
    // In the table a row has either fixed twists or a surprise count above 0, not both, so one of
    // the two parts is empty at each level.
    return rollFixedThenDrawn(twists, randomPool(), surpriseCount, random);
}

QStringList RecallLevel::newRules() const
{
    // Level 1 has no earlier level to compare with.
    if (level <= 1) {
        return {};
    }
    // Scans the earlier rows for the highest surprise count so far and for whether this mode has
    // been played.
    int largestSurprise = 0;
    bool modeMet = false;
    for (int earlier = 1; earlier < level; ++earlier) {
        const RecallLevel before = of(earlier);
        largestSurprise = std::max(largestSurprise, before.surpriseCount);
        modeMet = modeMet || before.mode == mode;
    }

    QStringList rules;
    // Pictures get their rule at level 4 and lookalike at level 11. Words need none, as level 1
    // already plays them.
    if (mode != RecallMode::words && !modeMet) {
        rules << rule(mode);
    }
    for (const RecallTwist twist : allRecallTwists) {
        if (holds(twists, twist) && introducedAt(twist) == level) {
            rules << rule(twist);
        }
    }
    // A rule comes only when the count rises above that of all earlier levels: at level 19 for one
    // surprise and at level 41 for two. Level 25 repeats a count of 1 and adds nothing.
    if (surpriseCount > 0 && largestSurprise < surpriseCount) {
        rules << trySurpriseRule(surpriseCount);
    }
    return rules;
}

RecallRound RecallLevel::makeRound(LevelRandom &random) const
{
    RecallRound round;
    QStringList distractors;
    if (mode == RecallMode::lookalike) {
        drawLookalikes(random, items, choices, round.targets, distractors);
    } else {
        QStringList pool = mode == RecallMode::words ? recallWords() : recallPictureNames();
        // Shuffling first lets the two slices below be random and share no position. Level 1 takes
        // positions 0 to 2 as targets and 3 to 5 as distractors. The pool needs at least choices
        // entries, 20 at the highest levels, because mid() returns fewer when the list ends early.
        random.shuffle(pool);
        round.targets = pool.mid(0, items);
        distractors = pool.mid(items, choices - items);
    }
    round.options = round.targets + distractors;
    // Only the combined list is shuffled; round.targets keeps the order in which the targets were
    // drawn.
    random.shuffle(round.options);
    return round;
}

RecallSum RecallLevel::makeSum(LevelRandom &random)
{
    // Drawn in two separate statements, so a comes from the random source before b. If below(7)
    // yields 1 and 5, the sum is 4 + 8, with the options 12, 13 and 11 before shuffling.
    const int a = 3 + random.below(7);
    const int b = 3 + random.below(7);
    const int answer = a + b;
    std::vector<int> options{answer, answer + 1, answer - 1};
    random.shuffle(options);
    return {QString::number(a) + u" + "_s + QString::number(b) + u" = ?"_s, answer, options};
}
