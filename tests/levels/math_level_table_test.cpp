/*
 * Checks the math levels from two sides: the raw rows from mathLevelTable and the MathLevel built
 * for a level number. The row tests cover order, limits and where each kind or twist is first met.
 * The MathLevel tests cover clamping, player-facing texts, the pool of random twists and the
 * seconds allowed. The two scanning helpers depend on the rows being in level order, which the
 * first test checks.
 */
#include "games/levels/math_level.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the first match in table order, which is the lowest level only while the rows stay
// sorted by level.
int firstLevelWithKind(MathKind kind)
{
    for (const MathLevelRow &row : mathLevelTable()) {
        if (row.kinds.contains(kind)) {
            return row.level;
        }
    }
    // One past the last level, so a kind that no row uses cannot match an expected level by
    // accident.
    return 101;
}

int firstLevelWithSurprise(int count)
{
    for (const MathLevelRow &row : mathLevelTable()) {
        // Looks for exactly this count; a search for 1 passes over rows with 2.
        if (row.surpriseCount == count) {
            return row.level;
        }
    }
    return 101;
}

} // namespace

TEST(MathLevelTable, HoldsOneRowPerLevelInOrder)
{
    const auto &rows = mathLevelTable();
    // Stops here on a wrong size, since the loop reads index 0 to 99 without further checks.
    ASSERT_EQ(rows.size(), 100);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i + 1);
        const MathLevelRow &row = rows.at(i);
        // Indexes start at 0 and levels at 1, so rows.at(89) in the spot checks below is level 90.
        EXPECT_EQ(row.level, i + 1);
        EXPECT_FALSE(row.kinds.isEmpty());
        EXPECT_GE(row.questionCount, 6);
        EXPECT_LE(row.questionCount, 12);
        EXPECT_GE(row.secondsPerQuestion, 4);
        EXPECT_GE(row.surpriseCount, 0);
        EXPECT_LE(row.surpriseCount, 2);
        // a fixed running total only where every kind can be chained
        for (MathTwist twist : row.twists) {
            EXPECT_TRUE(suits(twist, row.kinds));
        }
        // Every tenth level must mix at least two kinds; level 90 has four.
        if (row.level % 10 == 0) {
            EXPECT_GE(row.kinds.size(), 2);
        }
    }
    // spot checks against the written table
    EXPECT_EQ(rows.at(89).kinds, (QList<MathKind>{MathKind::mul22, MathKind::percent, MathKind::order, MathKind::big}));
    EXPECT_EQ(rows.at(89).questionCount, 12);
    EXPECT_EQ(rows.at(57).twists, (MathTwists{MathTwist::chain, MathTwist::typeIn}));
    EXPECT_EQ(rows.at(72).twists, (MathTwists{MathTwist::missing, MathTwist::flash}));
    EXPECT_EQ(rows.at(90).secondsPerQuestion, 4);
}

TEST(MathLevelTable, KindsTwistsAndSurprisesAreFirstMetWhereTheTableSays)
{
    using enum MathKind;
    const std::pair<MathKind, int> kinds[] = {{add1, 1}, {sub1, 2}, {add2, 3}, {sub2, 4}, {table, 5}, {div, 9},
        {add22, 11}, {sub22, 13}, {mul21, 17}, {order, 22}, {percent, 24}, {big, 27}, {squares, 32}, {mul22, 42}};
    for (const auto &[kind, level] : kinds) {
        EXPECT_EQ(firstLevelWithKind(kind), level) << info(kind).label.toStdString();
    }
    EXPECT_EQ(MathLevel::introducedAt(MathTwist::missing), 8);
    EXPECT_EQ(MathLevel::introducedAt(MathTwist::typeIn), 15);
    EXPECT_EQ(MathLevel::introducedAt(MathTwist::chain), 18);
    EXPECT_EQ(MathLevel::introducedAt(MathTwist::flash), 26);
    EXPECT_EQ(firstLevelWithSurprise(1), 19);
    EXPECT_EQ(firstLevelWithSurprise(2), 41);
}

TEST(MathLevelTable, SurprisePoolsAreNeverShort)
{
    for (int level = 1; level <= 100; ++level) {
        const MathLevel math = MathLevel::of(level);
        // A level cannot promise more surprises than it has twists to draw. Level 19 asks for one
        // and has three to choose from.
        EXPECT_GE(math.randomPool().size(), math.surpriseCount()) << level;
    }
}

TEST(MathLevel, OfClampsTheLevelNumber)
{
    EXPECT_EQ(MathLevel::of(0).level(), 1);
    EXPECT_EQ(MathLevel::of(-5).level(), 1);
    EXPECT_EQ(MathLevel::of(250).level(), 100);
    EXPECT_EQ(MathLevel::of(37).level(), 37);
    EXPECT_EQ(MathLevel::of(37).secondsPerQuestion(), 5);
    EXPECT_TRUE(MathLevel::of(40).isBoss());
    EXPECT_FALSE(MathLevel::of(41).isBoss());
}

TEST(MathLevel, NewRulesNameWhatIsMetForTheFirstTime)
{
    // Levels with an empty list bring nothing to explain. Level 10 mixes three kinds that were all
    // met by level 5, so it stays silent. Level 1 is silent too, although its kind is new there.
    const struct
    {
        int level;
        QStringList rules;
    } cases[] = {
        {1, {}},
        {2, {u"Taking away: small subtractions."_s}},
        {8, {u"Missing number: find the number that makes the sum true."_s}},
        {19, {u"Surprise twist: every try brings a random one you have already met."_s}},
        {20, {}},
        {23, {}},
        {26, {u"Flash: each sum hides after a moment. Read it once and hold it in your head."_s}},
        {41, {u"Double surprise: every try brings 2 random twists at once."_s}},
        {42, {u"Two-digit × two-digit."_s}},
        {10, {}},
        {4, {u"Two-digit take-aways."_s}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MathLevel::of(c.level).newRules(), c.rules) << c.level;
    }
}

TEST(MathLevel, TopicAndTipsFollowTheKindOrder)
{
    EXPECT_EQ(MathLevel::of(1).topic(), u"Small sums"_s);
    EXPECT_EQ(MathLevel::of(2).topic(), u"Small sums and small take-aways"_s);
    EXPECT_EQ(MathLevel::of(10).topic(), u"Two-digit + one-digit, two-digit − one-digit and times tables"_s);
    // written "mul22, squares, percent" but read in kind order
    EXPECT_EQ(MathLevel::of(50).topic(), u"Percentages, squares and two-digit × two-digit"_s);

    EXPECT_EQ(MathLevel::of(1).tips(), QStringList{u"Make 10: 8 + 7 → 8 + 2 = 10, then + 5."_s});
    // Three kinds give two tips here, starting from the end of the topic: times tables first, then
    // two-digit take-aways.
    EXPECT_EQ(MathLevel::of(10).tips(),
        (QStringList{u"× 5 is half of × 10. × 9 is × 10, take one away."_s,
            u"Back to the ten: 52 − 7 → 52 − 2 = 50, then − 5."_s}));
    EXPECT_EQ(MathLevel::of(100).tips(),
        (QStringList{u"Split one number: 23 × 17 → 23 × 10 + 23 × 7."_s,
            u"23² → 20 × 26, then + 3 × 3. Ends in 5: 25² → 2 × 3 = 6, then write 25."_s}));
}

TEST(MathLevel, RandomPoolHoldsEarlierTwistsThatSuit)
{
    // Chain is introduced at 18, so it is not yet in that level's pool but is in the pool of 19.
    EXPECT_EQ(MathLevel::of(18).randomPool(), (QList<MathTwist>{MathTwist::missing, MathTwist::typeIn}));
    EXPECT_EQ(MathLevel::of(8).randomPool(), QList<MathTwist>{});
    EXPECT_EQ(
        MathLevel::of(19).randomPool(), (QList<MathTwist>{MathTwist::missing, MathTwist::typeIn, MathTwist::chain}));
    // mul21 cannot be chained
    EXPECT_EQ(MathLevel::of(23).randomPool(), (QList<MathTwist>{MathTwist::missing, MathTwist::typeIn}));
    // fixed twists stay out of the pool
    EXPECT_EQ(MathLevel::of(58).randomPool(), (QList<MathTwist>{MathTwist::missing, MathTwist::flash}));
}

TEST(MathLevel, SecondsAddTheExtrasOfEveryTwist)
{
    const MathLevel level = MathLevel::of(77);
    // The level's own twists add 5 seconds to its bare 4.
    EXPECT_EQ(level.secondsFor(level.twists()), 9);
    EXPECT_EQ(level.secondsFor({}), 4);
    // The twists come from the argument and not from the level, so level 1 can be asked about
    // chain and flash, which are introduced much later.
    EXPECT_EQ(MathLevel::of(1).secondsFor({MathTwist::chain, MathTwist::flash}), 10);
}
