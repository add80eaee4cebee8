#include "games/levels/level_random.h"
#include "games/levels/quiz_level.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

TEST(QuizLevel, StarsFollowTheMarksOfEachLength)
{
    // total, then the fewest right answers for 1, 2 and 3 stars
    const struct
    {
        int total, one, two, three;
    } cases[] = {{6, 4, 5, 6}, {7, 5, 6, 7}, {8, 6, 7, 8}, {10, 7, 8, 10}, {12, 8, 10, 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(QuizLevel::starsFor(c.one - 1, c.total), 0);
        EXPECT_EQ(QuizLevel::starsFor(c.one, c.total), 1);
        EXPECT_EQ(QuizLevel::starsFor(c.two - 1, c.total), 1);
        EXPECT_EQ(QuizLevel::starsFor(c.two, c.total), 2);
        EXPECT_EQ(QuizLevel::starsFor(c.three - 1, c.total), 2);
        EXPECT_EQ(QuizLevel::starsFor(c.three, c.total), 3);
    }
    EXPECT_EQ(QuizLevel::starsFor(0, 6), 0);
}

TEST(QuizLevel, OptionsTakeCandidatesInOrderThenFillers)
{
    const struct
    {
        QString answer;
        QStringList candidates;
        QStringList expected; // before the shuffle, which the script leaves as it is
    } cases[] = {
        // empty, negative and repeated candidates add nothing; the fourth distinct one stops the list
        {u"7"_s, {u"8"_s, u""_s, u"-1"_s, u"8"_s, u"7"_s, u"6"_s, u"17"_s, u"70"_s}, {u"7"_s, u"8"_s, u"6"_s, u"17"_s}},
        // fillers next to the answer, never zero or below
        {u"1"_s, {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {u"5"_s, {u"6"_s}, {u"5"_s, u"6"_s, u"4"_s, u"7"_s}},
        {u"2"_s, {u"3"_s}, {u"2"_s, u"3"_s, u"1"_s, u"4"_s}},
        // an answer that is not a whole number gets no fillers
        {u"C"_s, {u"D"_s}, {u"C"_s, u"D"_s}},
        {u"12, 15"_s, {u"15, 12"_s, u"13, 15"_s}, {u"12, 15"_s, u"15, 12"_s, u"13, 15"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        ScriptedRandom random;
        random.addKeepOrder(static_cast<int>(c.expected.size()));
        EXPECT_EQ(QuizLevel::options(random, c.answer, c.candidates), c.expected);
        EXPECT_EQ(random.remaining(), 0);
    }
}

TEST(QuizLevel, OptionsAreShuffledWithTheGivenSource)
{
    ScriptedRandom random{0, 2, 0};
    // from the last element down: swap 3 with 0, keep 2, swap 1 with 0
    EXPECT_EQ(
        QuizLevel::options(random, u"1"_s, {u"2"_s, u"3"_s, u"4"_s}), (QStringList{u"2"_s, u"4"_s, u"3"_s, u"1"_s}));
}

TEST(LevelRandom, ShuffleRunsFromTheLastElementDown)
{
    ScriptedRandom random{1, 0, 0};
    std::vector<int> values{10, 20, 30, 40};
    random.shuffle(values);
    // i = 3 swaps with 1, i = 2 with 0, i = 1 with 0
    EXPECT_EQ(values, (std::vector<int>{40, 30, 10, 20}));
    EXPECT_EQ(random.remaining(), 0);

    QList<int> one{5};
    random.shuffle(one); // draws nothing
    EXPECT_EQ(one, QList<int>{5});
}

TEST(LevelRandom, SeededSourceRepeatsAndStaysInRange)
{
    SeededLevelRandom first(42);
    SeededLevelRandom second(42);
    QSet<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = first.below(7);
        EXPECT_EQ(value, second.below(7));
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 7);
        seen.insert(value);
        const double fraction = first.nextDouble();
        EXPECT_EQ(fraction, second.nextDouble());
        ASSERT_GE(fraction, 0.0);
        ASSERT_LT(fraction, 1.0);
        EXPECT_EQ(first.coin(), second.coin());
    }
    EXPECT_EQ(seen.size(), 7);
    EXPECT_EQ(first.below(1), 0);
}
