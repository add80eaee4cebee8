/*
 * Guards the table of 100 pattern levels and the values that PatternLevel derives from it. The
 * first tests read the rows directly and check their order, their ranges and that their twists fit
 * together; firstLevelWhere scans them for the level where something first appears. The later
 * tests go through PatternLevel::of and check the rules text, topic, tips, surprise pool and
 * answer time. Both parts rest on the same order: the row at index i belongs to level i + 1.
 */
#include "games/levels/pattern_level.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the level of the first matching row in table order, which is the lowest level only while
// the rows are sorted; the first test checks that.
int firstLevelWhere(const std::function<bool(const PatternLevelRow &)> &test)
{
    for (const PatternLevelRow &row : patternLevelTable()) {
        if (test(row)) {
            return row.level;
        }
    }
    // One past the last level, so a kind or surprise count that never occurs fails the comparison
    // instead of passing for a real level.
    return 101;
}

} // namespace

TEST(PatternLevelTable, HoldsOneRowPerLevelInOrder)
{
    const auto &rows = patternLevelTable();
    // Stops the test on a wrong size, because the at() calls below need all 100 rows.
    ASSERT_EQ(rows.size(), 100);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i + 1);
        const PatternLevelRow &row = rows.at(i);
        EXPECT_EQ(row.level, i + 1);
        EXPECT_FALSE(row.kinds.isEmpty());
        EXPECT_GE(row.questionCount, 6);
        EXPECT_LE(row.questionCount, 10);
        EXPECT_GE(row.surpriseCount, 0);
        EXPECT_LE(row.surpriseCount, 2);
    }
    // Index 99 is level 100; likewise 87, 79 and 22 below are levels 88, 80 and 23. The kinds are
    // a list, so their written order is compared too.
    EXPECT_EQ(rows.at(99).kinds,
        (QList<PatternKind>{PatternKind::interleave, PatternKind::mixedOps, PatternKind::mulAdd, PatternKind::fib,
            PatternKind::cubes, PatternKind::growing, PatternKind::oddOne}));
    EXPECT_EQ(rows.at(87).twists, (PatternTwists{PatternTwist::vanish, PatternTwist::missingMiddle}));
    EXPECT_EQ(rows.at(79).surpriseCount, 2);
    EXPECT_EQ(rows.at(79).twists, PatternTwists{PatternTwist::explain});
    EXPECT_EQ(rows.at(22).secondsPerQuestion, 22);
}

TEST(PatternLevelTable, FixedTwistsNeverClashWithEachOtherOrTheKinds)
{
    for (const PatternLevelRow &row : patternLevelTable()) {
        SCOPED_TRACE(row.level);
        for (PatternTwist twist : row.twists) {
            EXPECT_TRUE(suits(twist, row.kinds));
            // The inner loop also meets the twist itself and sees each pair both ways round, so
            // clashesWith must be false for a twist paired with itself.
            for (PatternTwist other : row.twists) {
                EXPECT_FALSE(clashesWith(twist, other));
            }
        }
    }
}

TEST(PatternLevelTable, RowsNeverNeedMoreThanEightTerms)
{
    for (const PatternLevelRow &row : patternLevelTable()) {
        for (PatternKind kind : row.kinds) {
            // The row shows at least five terms up to level 50 and four after that, or more if the
            // kind needs them. The + 2 below is for two blanks at the end: 5 + 2 = 7 fits, and a
            // kind's minTerms can be 6 at most.
            const int shown = std::max(info(kind).minTerms, row.level <= 50 ? 5 : 4);
            EXPECT_LE(shown + 2, 8) << row.level;
        }
    }
}

TEST(PatternLevelTable, KindsTwistsAndSurprisesAreFirstMetWhereTheTableSays)
{
    using enum PatternKind;
    const std::pair<PatternKind, int> kinds[]
        = {{add, 1}, {sub, 3}, {mul, 5}, {alt, 8}, {squares, 11}, {growing, 13}, {letters, 16}, {fib, 18},
            {interleave, 23}, {mulAdd, 26}, {divide, 29}, {cubes, 32}, {oddOne, 35}, {mixedOps, 37}};
    for (const auto &[kind, level] : kinds) {
        // The lambda captures a structured binding, which C++20 allows. The label names the kind
        // in a failure, since the levels alone would not.
        EXPECT_EQ(firstLevelWhere([kind](const PatternLevelRow &row) { return row.kinds.contains(kind); }), level)
            << info(kind).label.toStdString();
    }
    EXPECT_EQ(PatternLevel::introducedAt(PatternTwist::missingMiddle), 7);
    EXPECT_EQ(PatternLevel::introducedAt(PatternTwist::typeIn), 15);
    EXPECT_EQ(PatternLevel::introducedAt(PatternTwist::nextTwo), 25);
    EXPECT_EQ(PatternLevel::introducedAt(PatternTwist::explain), 27);
    EXPECT_EQ(PatternLevel::introducedAt(PatternTwist::vanish), 34);
    EXPECT_EQ(firstLevelWhere([](const PatternLevelRow &row) { return row.surpriseCount == 1; }), 19);
    EXPECT_EQ(firstLevelWhere([](const PatternLevelRow &row) { return row.surpriseCount == 2; }), 41);
}

TEST(PatternLevelTable, SurprisePoolsAreNeverShort)
{
    for (int level = 1; level <= 100; ++level) {
        const PatternLevel pattern = PatternLevel::of(level);
        // A try draws its surprises from the pool, so the pool must hold at least as many twists
        // as the level asks for.
        EXPECT_GE(pattern.randomPool().size(), pattern.surpriseCount()) << level;
    }
}

TEST(PatternLevel, OfClampsTheLevelNumber)
{
    // 0 is raised to 1 and 101 lowered to 100, so callers can pass a number just outside the range
    // and still get a level.
    EXPECT_EQ(PatternLevel::of(0).level(), 1);
    EXPECT_EQ(PatternLevel::of(101).level(), 100);
    EXPECT_EQ(PatternLevel::of(101).kinds().size(), 7);
    EXPECT_EQ(PatternLevel::of(23).secondsPerQuestion(), 22);
    EXPECT_TRUE(PatternLevel::of(100).isBoss());
}

TEST(PatternLevel, NewRulesNameWhatIsMetForTheFirstTime)
{
    // Level 1 expects no rule although adding is first met there. Levels 2, 31 and 40 bring
    // nothing new, and the second surprise at level 41 counts as new in its own right.
    const struct
    {
        int level;
        QStringList rules;
    } cases[] = {
        {1, {}},
        {2, {}},
        {3, {u"Counting down: the numbers can shrink."_s}},
        {7, {u"Gap in the middle: the missing number can be anywhere."_s}},
        {19, {u"Surprise twist: every try brings a random one you have already met."_s}},
        {31, {}},
        {35, {u"Spot the mistake: one number breaks the pattern. Tap it."_s}},
        {41, {u"Double surprise: every try brings 2 random twists at once."_s}},
        {27, {u"Name the rule: after each right answer, pick the rule that made the row."_s}},
        {40, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PatternLevel::of(c.level).newRules(), c.rules) << c.level;
    }
}

// The joining of names changes with their number: one stands alone, two are linked by "and", and
// more take commas with "and" before the last.
TEST(PatternLevel, TopicAndTipsFollowTheDeclarationOrder)
{
    EXPECT_EQ(PatternLevel::of(1).topic(), u"Patterns: adding"_s);
    EXPECT_EQ(PatternLevel::of(4).topic(), u"Patterns: adding and taking away"_s);
    EXPECT_EQ(PatternLevel::of(10).topic(), u"Patterns: adding, taking away, multiplying and two steps in turn"_s);
    // written "squares, mul" but read in declaration order
    EXPECT_EQ(PatternLevel::of(14).topic(), u"Patterns: multiplying and squares"_s);

    // Seven kinds still give only two tips, compared in order.
    EXPECT_EQ(PatternLevel::of(100).tips(),
        (QStringList{u"Find the rule from most of the row, then check every number against it."_s,
            u"Two operations can take turns: check each step on its own."_s}));
    EXPECT_EQ(PatternLevel::of(1).tips(), QStringList{u"Check the gaps: the same gap every time means adding."_s});
}

// Lists are compared, so the order counts, and it is not the order of introduction: at level 49
// vanish stands before explain, though explain comes at level 27 and vanish at 34. Level 19 lacks
// nextTwo because that twist is first met at level 25.
TEST(PatternLevel, RandomPoolHoldsEarlierTwistsThatSuit)
{
    using enum PatternTwist;
    EXPECT_EQ(PatternLevel::of(19).randomPool(), (QList<PatternTwist>{missingMiddle, typeIn}));
    // only spotting the mistake: no blanks to move, no rule to name
    EXPECT_EQ(PatternLevel::of(35).randomPool(), (QList<PatternTwist>{typeIn, vanish}));
    // letters cannot be typed
    EXPECT_EQ(PatternLevel::of(49).randomPool(), (QList<PatternTwist>{missingMiddle, nextTwo, vanish, explain}));
    // fixed twists stay out of the pool
    EXPECT_EQ(PatternLevel::of(80).randomPool(), (QList<PatternTwist>{missingMiddle, typeIn, nextTwo, vanish}));
}

TEST(PatternLevel, SecondsAddTheExtrasOfEveryTwist)
{
    const PatternLevel level = PatternLevel::of(60);
    // The base at level 60 is 12 seconds. The sums pin what the twists add together, 8 for this
    // pair and 4 for the next three, not the share of each one.
    EXPECT_EQ(level.secondsFor({PatternTwist::typeIn, PatternTwist::explain}), 12 + 8);
    EXPECT_EQ(level.secondsFor({PatternTwist::nextTwo, PatternTwist::vanish, PatternTwist::missingMiddle}), 16);
    EXPECT_EQ(level.secondsFor({}), 12);
}
