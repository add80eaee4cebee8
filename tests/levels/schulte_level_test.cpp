/*
 * Checks a table of 100 levels against figures written out by hand, then the draws and sequences
 * built on it. A level number goes through SchulteLevel::of to a row, and the row gives its time
 * limit, its new rules, its pool of random twists and the twists rolled for one try. Exact rolls
 * use a ScriptedRandom, so they depend on how many draws the code makes and in what order; sweeps
 * over many seeds then check what must hold for any roll. Sequences, stars and time texts are
 * static and checked without a row.
 */
#include "games/levels/level_table.h"
#include "games/levels/schulte_level.h"
#include "support/scripted_random.h"
#include "support/std_strings.h"

#include <array>
#include <map>
#include <set>

using namespace Qt::StringLiterals;
using enum SchulteTwist;

namespace {

using Twists = std::vector<SchulteTwist>;

// The limit of each level with its fixed twists only, in seconds, levels 1 to 100.
// clang-format off
constexpr std::array<int, 100> limitSeconds{
    16, 10, 36, 29, 40, 24, 44, 35, 26, 70, // 1-10
    28, 56, 32, 84, 62, 54, 44, 46, 74, 105, // 11-20
    23, 44, 59, 52, 80, 58, 54, 47, 52, 115, // 21-30
    53, 114, 65, 75, 92, 64, 91, 75, 80, 92, // 31-40
    44, 173, 74, 102, 52, 196, 75, 138, 91, 92, // 41-50
    88, 149, 173, 107, 100, 70, 139, 131, 121, 139, // 51-60
    71, 50, 153, 149, 107, 113, 70, 86, 139, 113, // 61-70
    131, 124, 121, 60, 213, 107, 113, 149, 124, 158, // 71-80
    67, 131, 114, 101, 149, 47, 117, 125, 122, 149, // 81-90
    74, 202, 175, 141, 117, 66, 129, 160, 107, 149, // 91-100
};
// clang-format on

bool suits(SchulteTwist twist, SchulteMode mode)
{
    // Numbers and letters take turns in one fixed direction here, so counting down is the one
    // twist ruled out.
    if (mode == SchulteMode::numberLetter) {
        return twist != countDown;
    }
    // The red numbers already run downwards and colour already carries meaning in this mode, so
    // countDown and colorNoise are both ruled out, which leaves rotated and reshuffle.
    if (mode == SchulteMode::redBlack) {
        return twist != countDown && twist != colorNoise;
    }
    return true;
}

// Turns a sequence into pairs of standard types, so two sequences compare in one step and a
// mismatch prints its labels and red flags.
std::vector<std::pair<std::string, bool>> items(const std::vector<SchulteItem> &sequence)
{
    std::vector<std::pair<std::string, bool>> result;
    for (const SchulteItem &item : sequence) {
        result.emplace_back(item.label.toStdString(), item.red);
    }
    return result;
}

TEST(SchulteLevel, OfClampsToTheTable)
{
    // Below the range gives the first row and above it the last: 0 becomes 1 and 150 becomes 100.
    // The row's own level field holds the clamped number, not the one asked for.
    EXPECT_EQ(SchulteLevel::of(0).level, 1);
    EXPECT_EQ(SchulteLevel::of(150).level, 100);
    EXPECT_EQ(SchulteLevel::of(150).twists, Twists{reshuffle});
}

TEST(SchulteLevel, EveryLimitMatchesItsRow)
{
    for (int level = 1; level <= 100; ++level) {
        const SchulteLevel row = SchulteLevel::of(level);
        // The limit depends on the twists passed in, so the row's fixed twists are handed back to
        // it. Levels count from 1 and the array from 0: level 34 reads limitSeconds[33], which is
        // 75, and expects 75000 ms.
        EXPECT_EQ(row.timeLimitMs(row.twists), limitSeconds[static_cast<std::size_t>(level - 1)] * 1000)
            << "level " << level;
    }
    // The worked examples, and the rows that come out a second too long in another order.
    EXPECT_EQ(SchulteLevel::of(1).timeLimitMs({}), 16000);
    EXPECT_EQ(SchulteLevel::of(10).timeLimitMs({}), 70000);
    EXPECT_EQ(SchulteLevel::of(34).timeLimitMs({reshuffle}), 75000);
    EXPECT_EQ(SchulteLevel::of(12).timeLimitMs({}), 56000);
    EXPECT_EQ(SchulteLevel::of(14).timeLimitMs({}), 84000);
    EXPECT_EQ(SchulteLevel::of(20).timeLimitMs({}), 105000);
}

TEST(SchulteLevel, RandomTwistsMultiplyBeforeRoundingUp)
{
    // Level 21: 64 × 0.28 × 1.3 × 0.95 = 22.1312 → 23 s; × 1.1 → 25 s; × 1.4 → 31 s.
    const SchulteLevel level = SchulteLevel::of(21);
    EXPECT_EQ(level.timeLimitMs({}), 23000);
    // The twist factor must reach the unrounded product. 22.1312 × 1.1 = 24.34 rounds up to 25 s,
    // while starting from the rounded 23 would give 25.3 and so 26 s.
    EXPECT_EQ(level.timeLimitMs({countDown}), 25000);
    EXPECT_EQ(level.timeLimitMs({reshuffle}), 31000);
    // Both factors multiply before the single rounding: 22.1312 × 1.1 × 1.4 = 34.08, so 35 s. From
    // 23 it would be 35.42 and so 36 s.
    EXPECT_EQ(level.timeLimitMs({countDown, reshuffle}), 35000);
}

TEST(SchulteLevel, TableHoldsItsInvariants)
{
    for (int level = 1; level <= 100; ++level) {
        const SchulteLevel row = SchulteLevel::of(level);
        SCOPED_TRACE(level);
        EXPECT_EQ(row.level, level);
        EXPECT_TRUE(row.size >= 3 && row.size <= 7);
        EXPECT_TRUE(row.surpriseCount >= 0 && row.surpriseCount <= 2);
        // A grid needs size × size labels. 5×5 takes 25 of the 26 letters, and 6×6 would need 36,
        // so letter rows stay at 4 or 5.
        if (row.mode == SchulteMode::letters) {
            EXPECT_TRUE(row.size == 4 || row.size == 5);
        }
        for (const SchulteTwist twist : row.twists) {
            EXPECT_TRUE(suits(twist, row.mode));
        }
        // Each surprise is a different twist from the pool, so a pool smaller than surpriseCount
        // could not fill the roll, and the size check in RollTwists would fail.
        EXPECT_GE(row.randomPool().size(), static_cast<std::size_t>(row.surpriseCount));
    }
    // These first levels also decide which later rows may draw a twist at random, so moving one
    // changes the pools checked in RandomPoolsSuitTheMode as well as the rule texts.
    EXPECT_EQ(SchulteLevel::introducedAt(countDown), 5);
    EXPECT_EQ(SchulteLevel::introducedAt(colorNoise), 13);
    EXPECT_EQ(SchulteLevel::introducedAt(rotated), 23);
    EXPECT_EQ(SchulteLevel::introducedAt(reshuffle), 34);
    // Finds the lowest level whose row has the given mode, since modes have no introducedAt check
    // of their own here.
    const auto firstMode = [](SchulteMode mode) {
        return firstLevelPassing<SchulteLevel>([mode](const SchulteLevel &row) { return row.mode == mode; });
    };
    EXPECT_EQ(firstMode(SchulteMode::letters), 7);
    EXPECT_EQ(firstMode(SchulteMode::numberLetter), 16);
    EXPECT_EQ(firstMode(SchulteMode::redBlack), 26);
    // Vectors compare in order, so the order in which a row lists its fixed twists counts too:
    // level 89 has rotated before colorNoise.
    EXPECT_EQ(SchulteLevel::of(89).twists, (Twists{rotated, colorNoise}));
    EXPECT_EQ(SchulteLevel::of(92).twists, (Twists{reshuffle, colorNoise}));
}

TEST(SchulteLevel, NewRules)
{
    const std::map<int, QStringList> cases{
        {1, {}},
        {3, {u"Bigger grid: 4×4."_s}},
        {5, {u"Count down: start at the last one and work back to the first."_s}},
        {7, {u"Letters: tap them in alphabet order."_s}},
        {10, {u"Bigger grid: 5×5."_s}},
        {13, {u"Colour noise: mixed colours and sizes try to pull your eye away."_s}},
        {16, {u"Numbers and letters take turns: 1 → A → 2 → B …"_s}},
        {21, {u"Surprise twist: every try brings a random one you have already met."_s}},
        {23, {u"Tilted: every label is turned at an angle."_s}},
        {26, {u"Two colours take turns: plain numbers count up, red numbers count down."_s}},
        {30, {u"Bigger grid: 6×6."_s}},
        {31, {}},
        {34, {u"Reshuffle: the whole grid jumbles every few taps."_s}},
        {41, {u"Double surprise: every try brings 2 random twists at once."_s}},
        {50, {}},
        {53, {u"Bigger grid: 7×7."_s}},
    };
    for (const auto &[level, rules] : cases) {
        EXPECT_EQ(stdStrings(SchulteLevel::of(level).newRules()), stdStrings(rules)) << "level " << level;
    }
    int lines = 0;
    for (int level = 1; level <= 100; ++level) {
        lines += static_cast<int>(SchulteLevel::of(level).newRules().size());
    }
    // Thirteen of the cases above hold one line each, so a total of 13 over the whole table means
    // that no unlisted level announces anything.
    EXPECT_EQ(lines, 13);
}

TEST(SchulteLevel, RandomPoolsSuitTheMode)
{
    // At level 21 only countDown (level 5) and colorNoise (level 13) have been met; rotated
    // arrives at 23 and reshuffle at 34.
    EXPECT_EQ(SchulteLevel::of(21).randomPool(), (Twists{countDown, colorNoise}));
    // Level 26 is the first redBlack row. Three twists have been met by then, but the mode rules
    // out countDown and colorNoise, so rotated is left alone.
    EXPECT_EQ(SchulteLevel::of(26).randomPool(), Twists{rotated});
    EXPECT_EQ(SchulteLevel::of(16).randomPool(), (Twists{colorNoise}));
    EXPECT_EQ(SchulteLevel::of(41).randomPool(), (Twists{countDown, colorNoise, rotated, reshuffle}));
    EXPECT_EQ(SchulteLevel::of(88).randomPool(), (Twists{reshuffle}));
    for (int level = 1; level <= 100; ++level) {
        const SchulteLevel row = SchulteLevel::of(level);
        for (const SchulteTwist twist : row.randomPool()) {
            // Strictly below: a twist is not in the random pool on the very level that introduces
            // it, only from the next one on.
            EXPECT_LT(SchulteLevel::introducedAt(twist), level);
            EXPECT_TRUE(suits(twist, row.mode)) << level;
            // A twist the row already fixes must stay out of the pool, or a roll could bring it
            // twice.
            EXPECT_FALSE(holds(row.twists, twist)) << level;
        }
    }
}

TEST(SchulteLevel, RollTwists)
{
    // Level 41: four twists in the pool, two drawn after a shuffle from the last one down.
    ScriptedRandom swapFirst{0, 0, 0};
    // The pool starts as countDown, colorNoise, rotated, reshuffle. Drawing 0 each time swaps the
    // first entry with the fourth, then the third, then the second, which ends as colorNoise,
    // rotated, reshuffle, countDown; the first two are taken.
    EXPECT_EQ(SchulteLevel::of(41).rollTwists(swapFirst), (Twists{colorNoise, rotated}));
    // Fixed twists first; level 80 adds one of countDown, colorNoise, rotated.
    ScriptedRandom keep{2, 1};
    // Draws of 2 and 1 swap each entry with itself, so the pool keeps its order and its first
    // twist, countDown, follows the fixed reshuffle.
    EXPECT_EQ(SchulteLevel::of(80).rollTwists(keep), (Twists{reshuffle, countDown}));
    ScriptedRandom none{};
    // Level 88 has reshuffle in its pool but no surprise to fill. The empty script fails the test
    // on any draw, so this also shows that no random number is used.
    EXPECT_EQ(SchulteLevel::of(88).rollTwists(none), Twists{rotated});

    for (unsigned seed = 1; seed <= 200; ++seed) {
        // One generator runs on through all 100 levels, so a failing level can be repeated only by
        // rolling the levels before it with the same seed.
        SeededLevelRandom random(seed);
        for (int level = 1; level <= 100; ++level) {
            const SchulteLevel row = SchulteLevel::of(level);
            const Twists pool = row.randomPool();
            const Twists rolled = row.rollTwists(random);
            ASSERT_EQ(rolled.size(), row.twists.size() + static_cast<std::size_t>(row.surpriseCount)) << level;
            // A set drops duplicates, so equal sizes mean that no twist came twice, neither among
            // the drawn ones nor between drawn and fixed.
            EXPECT_EQ(std::set<SchulteTwist>(rolled.begin(), rolled.end()).size(), rolled.size()) << level;
            for (const SchulteTwist twist : rolled) {
                EXPECT_TRUE(suits(twist, row.mode)) << level;
            }
        }
    }
}

TEST(SchulteLevel, AskingMoreThanThePoolHoldsGivesTheWholePool)
{
    // No row of the table does this, so the shared draw is checked directly.
    ScriptedRandom random{0};
    // Shuffling two entries takes one draw, and 0 swaps them, so rotated comes before countDown.
    // The fixed reshuffle stays in front, outside the shuffle.
    EXPECT_EQ(rollFixedThenDrawn(Twists{reshuffle}, Twists{countDown, rotated}, 2, random),
        (Twists{reshuffle, rotated, countDown}));
    EXPECT_EQ(random.remaining(), 0);
}

TEST(SchulteLevel, Sequences)
{
    using Items = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(items(SchulteLevel::sequence(SchulteMode::numbers, 9, true)),
        (Items{{"9", false}, {"8", false}, {"7", false}, {"6", false}, {"5", false}, {"4", false}, {"3", false},
            {"2", false}, {"1", false}}));
    // Sixteen cells split into plain 1 to 8 and red 8 to 1, taking turns with plain first, so the
    // same number can stand twice and only the red flag tells the two apart.
    EXPECT_EQ(items(SchulteLevel::sequence(SchulteMode::redBlack, 16, false)),
        (Items{{"1", false}, {"8", true}, {"2", false}, {"7", true}, {"3", false}, {"6", true}, {"4", false},
            {"5", true}, {"5", false}, {"4", true}, {"6", false}, {"3", true}, {"7", false}, {"2", true}, {"8", false},
            {"1", true}}));
    // An odd count ends on a number: five cells hold three numbers and two letters.
    EXPECT_EQ(items(SchulteLevel::sequence(SchulteMode::numberLetter, 5, false)),
        (Items{{"1", false}, {"A", false}, {"2", false}, {"B", false}, {"3", false}}));
    EXPECT_EQ(items(SchulteLevel::sequence(SchulteMode::letters, 3, true)),
        (Items{{"C", false}, {"B", false}, {"A", false}}));
    EXPECT_EQ(SchulteLevel::sequence(SchulteMode::letters, 25, false).back().label, u"Y"_s);

    // A 5×5 two-colour table counts plain 1..13 up and red 12..1 down.
    std::vector<int> plain;
    std::vector<int> red;
    // Splits the sequence by colour but keeps the order of each half, so the comparisons check
    // direction as well as content. With 25 cells plain gets the odd one: 13 plain and 12 red.
    for (const SchulteItem &item : SchulteLevel::sequence(SchulteMode::redBlack, 25, false)) {
        (item.red ? red : plain).push_back(item.label.toInt());
    }
    EXPECT_EQ(plain, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(red, (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(SchulteLevel, StarsByScoredTime)
{
    // Each case holds limit, mistakes, time and expected stars. Both edges belong to the better
    // result: 60% of 16000 is 9600 for three stars and 80% is 12800 for two, while one millisecond
    // more loses a star. A single mistake at 9600 gives two stars instead of three.
    const std::vector<std::tuple<int, int, qint64, int>> cases{
        {16000, 0, 9600, 3},
        {16000, 1, 9600, 2},
        {16000, 0, 12800, 2},
        {16000, 0, 12801, 1},
        {16000, 0, 16000, 1},
        {16000, 0, 16001, 0},
        {75000, 0, 45000, 3},
        {75000, 0, 45001, 2},
    };
    for (const auto &[limit, mistakes, time, stars] : cases) {
        EXPECT_EQ(SchulteLevel::starsFor(limit, mistakes, time), stars) << limit << " " << mistakes << " " << time;
    }
}

TEST(SchulteLevel, FormatTimeCutsTheTenths)
{
    // Tenths are cut, not rounded, so 9999 stays 9.9 s and never shows as 10 s. A tenth of zero is
    // left out: 25099 gives 25 s, while 25390 gives 25.3 s.
    const std::map<qint64, QString> cases{
        {0, u"0 s"_s},
        {1584, u"1.5 s"_s},
        {6286, u"6.2 s"_s},
        {9999, u"9.9 s"_s},
        {10000, u"10 s"_s},
        {25000, u"25 s"_s},
        {25099, u"25 s"_s},
        {25390, u"25.3 s"_s},
        {213000, u"213 s"_s},
    };
    for (const auto &[ms, text] : cases) {
        EXPECT_EQ(SchulteLevel::formatTime(ms).toStdString(), text.toStdString()) << ms;
    }
}

TEST(SchulteLevel, MemberNamesAndFactors)
{
    // The texts must match the enumerators letter for letter, capitals included.
    EXPECT_EQ(memberName(SchulteMode::numberLetter), u"numberLetter"_s);
    EXPECT_EQ(memberName(SchultePace::steady), u"steady"_s);
    EXPECT_EQ(memberName(colorNoise), u"colorNoise"_s);
    EXPECT_DOUBLE_EQ(factor(SchulteMode::redBlack), 1.7);
    EXPECT_DOUBLE_EQ(factor(SchultePace::fast), 1.3);
}

} // namespace
