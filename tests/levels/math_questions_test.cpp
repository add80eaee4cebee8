/*
 * Checks the questions that MathLevel rolls, down to their exact wording, by replacing chance with
 * a script. A case gives a level number and a flat list of draws; rollWith builds the level,
 * scripts its random source and rolls a whole attempt, and firstQuestion keeps the opening
 * question. The draws must follow the order in which the roll uses them: surprise pool, numbers of
 * the question, then the shuffles of wrong answers and options. One draw too many or too few
 * shifts those after it, so tests that pin the option order script the shuffles too.
 */
#include "games/levels/math_level.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Leaves the level's surprise pool in its order, hands out the given draws, then seeded ones.
ScriptedRandom scriptedMath(const MathLevel &level, const std::vector<double> &draws)
{
    ScriptedRandom random;
    // The pool has to be covered before the draws: the roll shuffles it first, and an entry meant
    // as the kind would otherwise be spent on that shuffle.
    random.addKeepOrder(static_cast<int>(level.randomPool().size()));
    for (const double draw : draws) {
        random.add({draw});
    }
    // A roll builds the whole attempt, while a case scripts only its first few questions. The
    // fixed seed supplies the rest, so they come out the same on each run.
    random.continueWith(7);
    return random;
}

QuizAttempt rollWith(int level, const std::vector<double> &draws)
{
    const MathLevel math = MathLevel::of(level);
    // The script needs the same level that rolls, because the number of keep-order draws is the
    // size of that level's pool.
    ScriptedRandom random = scriptedMath(math, draws);
    return math.roll(random);
}

QuizQuestion firstQuestion(int level, const std::vector<double> &draws)
{
    // Returned by value, since the attempt that holds the question is a temporary and ends with
    // this statement.
    return rollWith(level, draws).questions.first();
}

QSet<QString> keySet(const OrderedTextMap &map)
{
    // The list gets a name so that begin and end belong to the same object; calling keys() twice
    // would mix iterators of two lists.
    const QStringList keys = map.keys();
    return {keys.begin(), keys.end()};
}

// Drops the order, for options whose shuffle is not scripted. A repeated text also shrinks the
// set, which the percentage test uses to notice duplicates.
QSet<QString> textSet(const QStringList &texts)
{
    return {texts.begin(), texts.end()};
}

} // namespace

// The rows lie on different sides of the strategy choices. At level 3, 47 + 8 passes the next ten,
// 43 + 7 lands on it and 42 + 5 stays below, and each gets its own strategy. The order of the
// choices counts as well: 7 + 7 also passes ten but is told as a double. A moved threshold
// therefore shows up here as a wrong text, even when the arithmetic still holds.
TEST(MathQuestions, WorkedExplanationsUseTheQuestionsOwnNumbers)
{
    // level, draws (kind first, then the operands), prompt, answer, strategy, explanation
    const struct
    {
        int level;
        // Draws are offsets, not the numbers shown. At level 1 both operands are the draw + 2, so
        // {0, 6, 3} gives 8 + 5. For subtraction they pick the number taken away and the result,
        // which keeps the result positive: at level 2, {1, 3, 7} means 5 and 8, hence 13 − 5 = 8.
        // Division picks divisor and quotient: at level 9, {0, 6, 5} means 8 and 7, hence 56 ÷ 8.
        std::vector<double> draws;
        // The prompt keeps the drawn order, but the explanation may turn it round: 5 + 8 is still
        // explained from 8, the number nearer to 10.
        QString prompt, answer, strategy, explanation;
    } cases[] = {
        {1, {0, 5, 5}, u"7 + 7 = ?"_s, u"14"_s, u"Doubles"_s, u"Double 7: 7 + 7 = 14."_s},
        {1, {0, 6, 3}, u"8 + 5 = ?"_s, u"13"_s, u"Make 10"_s,
            u"Take 2 from the 5 to make 10:\n8 + 2 = 10, then 10 + 3 = 13."_s},
        {1, {0, 3, 6}, u"5 + 8 = ?"_s, u"13"_s, u"Make 10"_s,
            u"Take 2 from the 5 to make 10:\n8 + 2 = 10, then 10 + 3 = 13."_s},
        {1, {0, 1, 2}, u"3 + 4 = ?"_s, u"7"_s, u"Count on"_s, u"Start at 4 and count on 3: 7."_s},
        {2, {1, 3, 7}, u"13 − 5 = ?"_s, u"8"_s, u"Back to 10"_s, u"13 − 3 = 10\n10 − 2 = 8."_s},
        {2, {1, 2, 4}, u"9 − 4 = ?"_s, u"5"_s, u"Think addition"_s, u"4 + ? = 9\n4 + 5 = 9, so the answer is 5."_s},
        {3, {0, 35, 6}, u"47 + 8 = ?"_s, u"55"_s, u"To the next ten"_s, u"47 + 3 = 50\n50 + 5 = 55."_s},
        {3, {0, 31, 5}, u"43 + 7 = ?"_s, u"50"_s, u"Make the next ten"_s, u"3 + 7 = 10, so 43 + 7 = 50."_s},
        {3, {0, 28, 3}, u"40 + 5 = ?"_s, u"45"_s, u"Add the ones"_s, u"0 + 5 = 5, so 40 + 5 = 45."_s},
        {3, {0, 30, 3}, u"42 + 5 = ?"_s, u"47"_s, u"Add the ones"_s, u"2 + 5 = 7, so 42 + 5 = 47."_s},
        {4, {1, 1, 35}, u"48 − 3 = ?"_s, u"45"_s, u"Take the ones"_s, u"8 − 3 = 5, so 48 − 3 = 45."_s},
        {4, {1, 5, 33}, u"50 − 7 = ?"_s, u"43"_s, u"Take from the ten"_s, u"10 − 7 = 3, so 50 − 7 = 43."_s},
        {4, {1, 5, 35}, u"52 − 7 = ?"_s, u"45"_s, u"Back to the ten"_s, u"52 − 2 = 50\n50 − 5 = 45."_s},
        // times tables: the anchor is the first of 5, 9, 2, 4, 8, 6, 3, 7 present
        {5, {0, 5, 4}, u"7 × 6 = ?"_s, u"42"_s, u"× 5, add one more"_s, u"7 × 5 = 35\n35 + 7 = 42."_s},
        {5, {0, 0, 5}, u"2 × 7 = ?"_s, u"14"_s, u"Double it"_s, u"× 2 is double:\n7 + 7 = 14."_s},
        {5, {0, 1, 5}, u"3 × 7 = ?"_s, u"21"_s, u"Double, add one more"_s, u"7 × 2 = 14\n14 + 7 = 21."_s},
        {5, {0, 5, 2}, u"7 × 4 = ?"_s, u"28"_s, u"Double, then double"_s, u"7 × 2 = 14\n14 × 2 = 28."_s},
        {5, {0, 3, 7}, u"5 × 9 = ?"_s, u"45"_s, u"Half of × 10"_s, u"9 × 10 = 90\nHalf of 90 = 45."_s},
        {5, {0, 6, 5}, u"8 × 7 = ?"_s, u"56"_s, u"Double three times"_s, u"7 → 14 → 28 → 56."_s},
        {5, {0, 5, 7}, u"7 × 9 = ?"_s, u"63"_s, u"× 10, take one away"_s, u"7 × 10 = 70\n70 − 7 = 63."_s},
        {5, {0, 5, 5}, u"7 × 7 = ?"_s, u"49"_s, u"× 5 plus × 2"_s, u"7 × 5 = 35 and 7 × 2 = 14\n35 + 14 = 49."_s},
        {9, {0, 6, 5}, u"56 ÷ 8 = ?"_s, u"7"_s, u"Think times table"_s,
            u"8 × ? = 56\n8 × 7 = 56, so the answer is 7."_s},
        {11, {0, 32, 14}, u"43 + 25 = ?"_s, u"68"_s, u"Tens, then ones"_s,
            u"40 + 20 = 60 and 3 + 5 = 8\n60 + 8 = 68."_s},
        {11, {0, 36, 27}, u"47 + 38 = ?"_s, u"85"_s, u"Round and adjust"_s,
            u"38 is close to 40:\n47 + 40 = 87, then − 2 = 85."_s},
        {11, {0, 36, 10}, u"47 + 21 = ?"_s, u"68"_s, u"Round and adjust"_s,
            u"47 is close to 50:\n21 + 50 = 71, then − 3 = 68."_s},
        {16, {0, 19, 12}, u"53 − 30 = ?"_s, u"23"_s, u"Take the tens"_s, u"53 − 30 = 23."_s},
        {16, {0, 13, 19}, u"54 − 24 = ?"_s, u"30"_s, u"Tens, then ones"_s, u"54 − 20 = 34\n34 − 4 = 30."_s},
        {16, {0, 18, 29}, u"69 − 29 = ?"_s, u"40"_s, u"Round and adjust"_s,
            u"Take away 30, then give back 1:\n69 − 30 = 39, 39 + 1 = 40."_s},
        {17, {0, 22, 2}, u"34 × 5 = ?"_s, u"170"_s, u"Half of × 10"_s, u"34 × 10 = 340\nHalf of 340 = 170."_s},
        {17, {0, 18, 3}, u"30 × 6 = ?"_s, u"180"_s, u"Times the tens"_s, u"3 × 6 = 18, then add a 0: 180."_s},
        {17, {0, 22, 3}, u"34 × 6 = ?"_s, u"204"_s, u"Split the tens"_s,
            u"30 × 6 = 180 and 4 × 6 = 24\n180 + 24 = 204."_s},
        {17, {0, 26, 3}, u"38 × 6 = ?"_s, u"228"_s, u"Round and adjust"_s,
            u"40 × 6 = 240\nTake away 2 × 6 = 12: 240 − 12 = 228."_s},
        // big: the coin comes first (1 adds, 0 takes away)
        {27, {0, 1, 180, 150}, u"300 + 175 = ?"_s, u"475"_s, u"Hundreds, tens, ones"_s,
            u"300 + 100 = 400\n400 + 70 = 470\n470 + 5 = 475."_s},
        {27, {0, 1, 180, 80}, u"300 + 105 = ?"_s, u"405"_s, u"Hundreds, tens, ones"_s,
            u"300 + 100 = 400\n400 + 5 = 405."_s},
        {27, {0, 1, 180, 173}, u"300 + 198 = ?"_s, u"498"_s, u"Round and adjust"_s,
            u"300 + 200 = 500\nThen − 2: 498."_s},
        {27, {0, 0, 4, 0}, u"129 − 29 = ?"_s, u"100"_s, u"Round and adjust"_s, u"129 − 30 = 99\nThen + 1: 100."_s},
        {27, {0, 0, 100, 100}, u"325 − 125 = ?"_s, u"200"_s, u"Hundreds, tens, ones"_s,
            u"325 − 100 = 225\n225 − 20 = 205\n205 − 5 = 200."_s},
        {42, {0, 12, 0}, u"23 × 11 = ?"_s, u"253"_s, u"× 10 plus once"_s, u"23 × 10 = 230\n230 + 23 = 253."_s},
        {42, {0, 12, 6}, u"23 × 17 = ?"_s, u"391"_s, u"Split one number"_s,
            u"23 × 10 = 230 and 23 × 7 = 161\n230 + 161 = 391."_s},
        {42, {0, 12, 9}, u"23 × 20 = ?"_s, u"460"_s, u"Times the tens"_s, u"23 × 2 = 46, then add a 0: 460."_s},
        {32, {0, 14}, u"25² = ?"_s, u"625"_s, u"Ends in 5"_s,
            u"Multiply 2 by the next number: 2 × 3 = 6\nThen write 25 after it: 625."_s},
        {32, {0, 9}, u"20² = ?"_s, u"400"_s, u"Times the tens"_s, u"2 × 2 = 4, then add two 0s: 400."_s},
        {32, {0, 12}, u"23² = ?"_s, u"529"_s, u"Go to a round number"_s,
            u"Go 3 down and 3 up: 20 × 26 = 520\nThen add 3 × 3: 520 + 9 = 529."_s},
        {32, {0, 6}, u"17² = ?"_s, u"289"_s, u"Go to a round number"_s,
            u"Go 3 down and 3 up: 14 × 20 = 280\nThen add 3 × 3: 280 + 9 = 289."_s},
        // percentages: p from 10, 20, 25, 50, 75, then the base in steps of 20
        {24, {0, 0, 4}, u"10% of 100 = ?"_s, u"10"_s, u"Divide by 10"_s, u"10% means ÷ 10:\n100 ÷ 10 = 10."_s},
        {24, {0, 1, 2}, u"20% of 60 = ?"_s, u"12"_s, u"Use 10%"_s, u"10% of 60 = 6\n20% is twice that: 6 × 2 = 12."_s},
        {24, {0, 2, 3}, u"25% of 80 = ?"_s, u"20"_s, u"Half of a half"_s,
            u"25% is a quarter:\n80 ÷ 2 = 40, then 40 ÷ 2 = 20."_s},
        {24, {0, 3, 1}, u"50% of 40 = ?"_s, u"20"_s, u"Half"_s, u"50% is half:\n40 ÷ 2 = 20."_s},
        {24, {0, 4, 3}, u"75% of 80 = ?"_s, u"60"_s, u"Half plus a quarter"_s, u"75% = 50% + 25%:\n40 + 20 = 60."_s},
        // order of operations: x, y, the coin (1 adds), then f or k and s
        {22, {0, 1, 2, 1, 3}, u"5 + 3 × 4 = ?"_s, u"17"_s, u"Multiply first"_s,
            u"Multiply first: 3 × 4 = 12\nThen 5 + 12 = 17."_s},
        {22, {0, 2, 0, 0, 2, 2}, u"5 × 4 − 3 = ?"_s, u"17"_s, u"Multiply first"_s,
            u"Multiply first: 5 × 4 = 20\nThen 20 − 3 = 17."_s},
    };
    for (const auto &c : cases) {
        // Each case fails on the same source lines, so the trace adds the prompt that tells them
        // apart.
        SCOPED_TRACE(c.prompt.toStdString());
        const QuizQuestion q = firstQuestion(c.level, c.draws);
        EXPECT_EQ(q.prompt, c.prompt);
        EXPECT_EQ(q.answer, c.answer);
        EXPECT_EQ(q.strategy, c.strategy);
        EXPECT_EQ(q.explanation, c.explanation);
        // Plain questions have no instruction. One that asks for a missing number does, so a value
        // here would mean the wrong form was built.
        EXPECT_FALSE(q.instruction.has_value());
        EXPECT_TRUE(q.options.contains(q.answer));
        EXPECT_EQ(q.options.size(), 4);
    }
}

// Draws 3 and 6 give 5 × 8; the next group orders the eight near misses and the last one the four
// options. The first list is spelled std::vector<double>{...} because a bare brace list cannot be
// an operand of +.
TEST(MathQuestions, WrongOptionsAreTheFirstNearMissesOfTheShuffle)
{
    // 5 × 8 = 40, near misses with step 8; the shuffle leaves them in order
    QuizQuestion q = firstQuestion(5, std::vector<double>{0, 3, 6} + keep(8) + keep(4));
    // The candidates for 40 are ± 1, ± 10, ± 8, then + 2 without its counterpart 38, then the
    // swapped digits: 04, which is kept as 4.
    const QList<OrderedTextMap::Entry> expected{
        {u"41"_s, u"Off by 1: check the last step."_s},
        {u"39"_s, u"Off by 1: check the last step."_s},
        {u"50"_s, u"Off by 10: check the tens."_s},
        {u"30"_s, u"Off by 10: check the tens."_s},
        {u"48"_s, u"One 8 too many."_s},
        {u"32"_s, u"One 8 too few."_s},
        {u"42"_s, u"Off by 2: check the ones."_s},
        {u"4"_s, u"The digits are swapped."_s},
    };
    EXPECT_EQ(q.whyWrong.entries(), expected);
    // The answer leads and the first three near misses follow. The other five keep their reasons
    // in whyWrong but are not offered.
    EXPECT_EQ(q.options, (QStringList{u"40"_s, u"41"_s, u"39"_s, u"50"_s}));

    // a shuffle that swaps every element with the first
    q = firstQuestion(5, std::vector<double>{0, 3, 6, 0, 0, 0, 0, 0, 0, 0} + keep(4));
    // Eight elements take seven draws, from the last place down, and each 0 swaps the current
    // place with the front. Together they turn the list by one: 41 goes from the front to the
    // back, so 39, 50 and 30 become the wrong options.
    EXPECT_EQ(q.whyWrong.keys(), (QStringList{u"39"_s, u"50"_s, u"30"_s, u"48"_s, u"32"_s, u"42"_s, u"4"_s, u"41"_s}));
    EXPECT_EQ(q.options, (QStringList{u"40"_s, u"39"_s, u"50"_s, u"30"_s}));
}

TEST(MathQuestions, NearMissesStayAboveZeroAndSwapOnlyDifferentDigits)
{
    // The sum is fixed and the seed changes only what follows, so the set of near misses has to be
    // the same for every shuffle.
    for (unsigned int seed = 1; seed <= 50; ++seed) {
        // 2 + 3 = 5: 5 - 10 is dropped and nothing reaches 0
        MathLevel level = MathLevel::of(1);
        ScriptedRandom random = scriptedMath(level, {0, 0, 1});
        // This has to follow scriptedMath, which has already set its own seed, so that the loop's
        // seed is the one asked for last.
        random.continueWith(seed);
        const QuizQuestion small = level.roll(random).questions.first();
        // From 5 come 5 ± 1, 5 + 10 and 5 + 2. A single digit has nothing to swap, and this plain
        // sum adds no candidates from its operands: 8 and 2 are absent.
        EXPECT_EQ(keySet(small.whyWrong), (QSet<QString>{u"6"_s, u"4"_s, u"15"_s, u"7"_s}));
        for (const QString &option : small.options) {
            EXPECT_GT(option.toInt(), 0);
        }
    }
    // 11 + 22 = 33 has no swapped candidate
    EXPECT_EQ(
        keySet(firstQuestion(11, {0, 0, 11}).whyWrong), (QSet<QString>{u"34"_s, u"32"_s, u"43"_s, u"23"_s, u"35"_s}));
}

// In each of these forms the second operand is hidden and becomes the answer. The draws mean the
// same as in the plain kinds: {0, 6, 3} is still 8 + 5 = 13, now shown as 8 + ? = 13. Working back
// depends on the form: 13 − 8 serves both the sum and the difference, while the product and the
// quotient each need a division, 42 ÷ 7 and 56 ÷ 7.
TEST(MathQuestions, MissingNumberHidesTheRightOperand)
{
    const struct
    {
        int level;
        std::vector<double> draws;
        QString prompt, answer, explanation;
    } cases[] = {
        {8, {0, 6, 3}, u"8 + ? = 13"_s, u"5"_s, u"Work back from 13:\n13 − 8 = 5."_s},
        {8, {1, 3, 7}, u"13 − ? = 8"_s, u"5"_s, u"Work back from 8:\n13 − 8 = 5."_s},
        {14, {0, 5, 4}, u"7 × ? = 42"_s, u"6"_s, u"Work back from 42:\n42 ÷ 7 = 6."_s},
        {25, {0, 6, 5}, u"56 ÷ ? = 7"_s, u"8"_s, u"Work back from 7:\n56 ÷ 7 = 8."_s},
        {63, {0, 1, 180, 150}, u"300 + ? = 475"_s, u"175"_s, u"Work back from 475:\n475 − 300 = 175."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        const QuizQuestion q = firstQuestion(c.level, c.draws);
        EXPECT_EQ(q.prompt, c.prompt);
        EXPECT_EQ(q.answer, c.answer);
        EXPECT_EQ(q.instruction, u"Find the missing number"_s);
        EXPECT_EQ(q.strategy, u"Work back"_s);
        EXPECT_EQ(q.explanation, c.explanation);
        EXPECT_TRUE(q.options.contains(q.answer));
    }
    // With no draws given, the questions come from the seed, so only settings of the whole attempt
    // are checked.
    const QuizAttempt attempt = rollWith(8, {});
    EXPECT_EQ(attempt.secondsPerQuestion, 10);
    EXPECT_EQ(attempt.twistLabels, QStringList{u"Missing number"_s});
    EXPECT_FALSE(attempt.typeIn);
    EXPECT_FALSE(attempt.hideAfterMs.has_value());
}

// The shuffle sizes follow from the counts: 529 has five near misses, with no entry for swapped
// digits, and the three traps make eight keys. The traps stand in front, so an unshuffled pick
// offers all three and no near miss.
TEST(MathQuestions, SquaresOfferTrapsAndNearMisses)
{
    // 23²: the three traps, then the near misses of 529; the keys are shuffled before the options
    const QuizQuestion q = firstQuestion(32, std::vector<double>{0, 12} + keep(5) + keep(8) + keep(4));
    const QList<OrderedTextMap::Entry> expected{
        {u"484"_s, u"That's 22²."_s},
        {u"576"_s, u"That's 24²."_s},
        {u"46"_s, u"That doubles 23. Squaring is 23 × 23."_s},
        {u"530"_s, u"Off by 1: check the last step."_s},
        {u"528"_s, u"Off by 1: check the last step."_s},
        {u"539"_s, u"Off by 10: check the tens."_s},
        {u"519"_s, u"Off by 10: check the tens."_s},
        {u"531"_s, u"Off by 2: check the ones."_s},
    };
    EXPECT_EQ(q.whyWrong.entries(), expected);
    EXPECT_EQ(q.options, (QStringList{u"529"_s, u"484"_s, u"576"_s, u"46"_s}));

    // shuffling the keys lets near misses in among the options
    const QuizQuestion mixed = firstQuestion(32, std::vector<double>{0, 12} + keep(5) + std::vector<double>(7, 0.0));
    EXPECT_EQ(mixed.options.size(), 4);
    // The seven zeros turn the eight keys by one: 484 goes to the back and 576, 46 and 530 lead,
    // so 530 takes the third wrong place. The order of the options comes from the seed here, so
    // only membership is checked.
    EXPECT_TRUE(mixed.options.contains(u"530"_s)) << mixed.options.join(u' ').toStdString();

    // Here the root is hidden: draw 12 gives 12 + 11 = 23 as the answer, and its square moves into
    // the prompt.
    const QuizQuestion missing = firstQuestion(45, {0, 12});
    EXPECT_EQ(missing.prompt, u"?² = 529"_s);
    EXPECT_EQ(missing.answer, u"23"_s);
    EXPECT_EQ(missing.instruction, u"Find the missing number"_s);
    EXPECT_EQ(missing.strategy, u"Know your squares"_s);
    EXPECT_EQ(
        missing.explanation, u"Which number times itself makes 529?\n23 × 23 = 529, so the missing number is 23."_s);
}

TEST(MathQuestions, PercentOptionsAreOtherPercentagesResults)
{
    // 25% of 80: the other percentages in order, then the near misses of 20
    const QuizQuestion q = firstQuestion(24, std::vector<double>{0, 2, 3} + keep(4) + keep(6) + keep(4));
    // 10%, 20%, 50% and 75% of 80 are 8, 16, 40 and 60. They and the six near misses are shuffled
    // as separate groups and then joined, so the four shares stay in front and fill the three
    // wrong places before a near miss can.
    EXPECT_EQ(q.whyWrong.keys(),
        (QStringList{u"8"_s, u"16"_s, u"40"_s, u"60"_s, u"21"_s, u"19"_s, u"30"_s, u"10"_s, u"22"_s, u"2"_s}));
    EXPECT_EQ(q.whyWrong.value(u"8"_s), u"That's 10%, not 25%."_s);
    EXPECT_EQ(q.whyWrong.value(u"2"_s), u"The digits are swapped."_s);
    EXPECT_EQ(q.options, (QStringList{u"20"_s, u"8"_s, u"16"_s, u"40"_s}));

    // Repeats the rule without a script: whichever base and percentage come up, the wrong options
    // must be results of the other percentages.
    for (unsigned int seed = 1; seed <= 200; ++seed) {
        const MathLevel level = MathLevel::of(24);
        SeededLevelRandom random(seed);
        for (const QuizQuestion &question : level.roll(random).questions) {
            const QStringList parts = question.prompt.split(u' '); // "{p}% of {N} = ?"
            // The percent sign has to go first, since toInt returns 0 for text such as "25%".
            const int p = parts.at(0).chopped(1).toInt();
            const int total = parts.at(2).toInt();
            QSet<QString> shares;
            for (int other : {10, 20, 25, 50, 75}) {
                if (other != p) {
                    // Multiplying first matters in integer arithmetic: 80 × 25 / 100 = 20, whereas
                    // 25 / 100 is already 0. The bases are multiples of 20, so nothing is rounded:
                    // 25% of 20 is exactly 5.
                    shares.insert(QString::number(total * other / 100));
                }
            }
            QSet<QString> wrong = textSet(question.options);
            wrong.remove(question.answer);
            // With four options, three left over means that the answer was among them and no text
            // came twice.
            EXPECT_EQ(wrong.size(), 3);
            // Given a set, contains asks whether all of its members are present, so this is a
            // subset test.
            EXPECT_TRUE(shares.contains(wrong)) << question.prompt.toStdString();
        }
    }

    // The percentage itself is hidden, so the wrong options are percentages too, and each reason
    // states what that one would give. 75 comes fourth and is not offered. The order of the
    // options is not scripted, hence the comparison as sets.
    const QuizQuestion missing = firstQuestion(34, std::vector<double>{0, 2, 3} + keep(4));
    EXPECT_EQ(missing.prompt, u"?% of 80 = 20"_s);
    EXPECT_EQ(missing.answer, u"25"_s);
    const QList<OrderedTextMap::Entry> expected{
        {u"10"_s, u"10% of 80 is 8."_s},
        {u"20"_s, u"20% of 80 is 16."_s},
        {u"50"_s, u"50% of 80 is 40."_s},
        {u"75"_s, u"75% of 80 is 60."_s},
    };
    EXPECT_EQ(missing.whyWrong.entries(), expected);
    EXPECT_EQ(textSet(missing.options), (QSet<QString>{u"25"_s, u"10"_s, u"20"_s, u"50"_s}));
    EXPECT_EQ(missing.strategy, u"Work back"_s);
    EXPECT_EQ(missing.explanation, u"Work back from 20:\n20 × 100 ÷ 80 = 25."_s);
}

TEST(MathQuestions, OrderOfOperationsLeadsWithTheTrap)
{
    // The draws give x = 3, y = 4, the coin for adding and f = 5, hence 5 + 3 × 4. Working from
    // left to right gives 8 × 4 = 32.
    QuizQuestion q = firstQuestion(22, {0, 1, 2, 1, 3});
    // first() needs a non-empty list, so an empty one ends the test here.
    ASSERT_FALSE(q.whyWrong.isEmpty());
    EXPECT_EQ(
        q.whyWrong.entries().first(), (OrderedTextMap::Entry{u"32"_s, u"That adds first. Multiply before you add."_s}));

    // With the coin at 0 the prompt is k × x − s: x = 2 + 2 = 4, k = 2 + 3 = 5 and s = 2 + 1 = 3.
    // y is drawn before the coin, so its 0 must be in the script although the prompt does not show
    // it. The trap is 5 × (4 − 3) = 5.
    q = firstQuestion(22, {0, 2, 0, 0, 2, 2});
    EXPECT_EQ(q.whyWrong.entries().first(),
        (OrderedTextMap::Entry{u"5"_s, u"That takes away first. Multiply before you take away."_s}));

    // 3 × 2 − 5: taking away first gives -9, which is no option
    q = firstQuestion(22, {0, 0, 0, 0, 0, 4});
    EXPECT_EQ(q.prompt, u"3 × 2 − 5 = ?"_s);
    EXPECT_EQ(q.answer, u"1"_s);
    // The search goes by reason and not by key, so the trap would be noticed under whatever number
    // it was stored.
    for (const auto &[key, reason] : q.whyWrong.entries()) {
        EXPECT_NE(reason, u"That takes away first. Multiply before you take away."_s) << key.toStdString();
    }

    // Same draws as at level 22. The second factor is hidden, whether it is y as in 5 + 3 × 4 or x
    // as in 5 × 4 − 3.
    q = firstQuestion(72, {0, 1, 2, 1, 3});
    EXPECT_EQ(q.prompt, u"5 + 3 × ? = 17"_s);
    EXPECT_EQ(q.answer, u"4"_s);
    EXPECT_EQ(q.instruction, u"Find the missing number"_s);
    EXPECT_EQ(q.explanation, u"Multiply first: 3 × 4 = 12\nThen 5 + 12 = 17.\nSo the missing number is 4."_s);

    q = firstQuestion(72, {0, 2, 0, 0, 2, 2});
    EXPECT_EQ(q.prompt, u"5 × ? − 3 = 17"_s);
    EXPECT_EQ(q.answer, u"4"_s);
    EXPECT_EQ(q.explanation, u"Multiply first: 5 × 4 = 20\nThen 20 − 3 = 17.\nSo the missing number is 4."_s);
}

// A running total draws its start before the kind: 5 gives 10, 0 picks adding and 3 gives 5. The
// second question draws only kind 1 and a 2 for − 4, as its left side is the last answer. The keep
// counts must match: 15 has eight near misses, with 51 among them, while 11 reads the same when
// swapped and has seven.
TEST(MathQuestions, RunningTotalCarriesEachAnswer)
{
    // level 18: add1 and sub1 in a chain. Start 10; + 5 (near misses of 15 with step 5: 8 of them);
    // then − 4 (near misses of 11 with step 4: 7 of them)
    const QuizAttempt attempt = rollWith(
        18, std::vector<double>{5, 0, 3} + keep(8) + keep(4) + std::vector<double>{1, 2} + keep(7) + keep(4));
    ASSERT_EQ(attempt.questions.size(), 8);
    EXPECT_EQ(attempt.secondsPerQuestion, 6);
    EXPECT_EQ(attempt.twistLabels, QStringList{u"Running total"_s});
    const QuizQuestion &first = attempt.questions.at(0);
    EXPECT_EQ(first.prompt, u"10 + 5 = ?"_s);
    EXPECT_EQ(first.answer, u"15"_s);
    EXPECT_EQ(first.instruction, u"Running total: remember each answer"_s);
    EXPECT_EQ(first.strategy, u"Running total"_s);
    EXPECT_EQ(first.explanation, u"Carry the last answer in your head:\n10 + 5 = 15."_s);
    EXPECT_EQ(first.whyWrong.value(u"20"_s), u"One 5 too many."_s);
    EXPECT_EQ(first.options, (QStringList{u"15"_s, u"16"_s, u"14"_s, u"25"_s}));
    const QuizQuestion &second = attempt.questions.at(1);
    // The dots replace the 15 that the player has to remember; only the explanation writes it out.
    EXPECT_EQ(second.prompt, u"… − 4 = ?"_s);
    EXPECT_EQ(second.answer, u"11"_s);
    EXPECT_EQ(second.instruction, u"Keep the running total"_s);
    EXPECT_EQ(second.explanation, u"Carry the last answer in your head:\n15 − 4 = 11."_s);
    // The script covers two questions. The later operands come from the seed, so just the
    // carried-over form of the prompt is checked.
    for (int i = 2; i < attempt.questions.size(); ++i) {
        EXPECT_TRUE(attempt.questions.at(i).prompt.startsWith(u"… "_s));
    }
}

// Draw 15 gives the start 20. At 20 and 40 the kind draw 2 has no operand draw after it, because
// the factor is 2 there; at 80 it is followed by 3, which gives − 5.
TEST(MathQuestions, RunningTotalOnTimesTablesTakesAwayAboveForty)
{
    // level 67: start 20, × 2 = 40, × 2 = 80, then the table kind takes away 5
    const QuizAttempt attempt = rollWith(67,
        std::vector<double>{15, 2} + keep(8) + keep(4) + std::vector<double>{2} + keep(8) + keep(4)
            + std::vector<double>{2, 3});
    EXPECT_EQ(attempt.questions.at(0).prompt, u"20 × 2 = ?"_s);
    EXPECT_EQ(attempt.questions.at(1).prompt, u"… × 2 = ?"_s);
    EXPECT_EQ(attempt.questions.at(1).answer, u"80"_s);
    EXPECT_EQ(attempt.questions.at(2).prompt, u"… − 5 = ?"_s);
    EXPECT_EQ(attempt.questions.at(2).answer, u"75"_s);

    // a small start multiplies by 2 or 3
    const QuizAttempt small = rollWith(67, {0, 2, 1});
    // Start 5 does draw its factor: 1 + 2 = 3.
    EXPECT_EQ(small.questions.at(0).prompt, u"5 × 3 = ?"_s);

    // taking away never goes below 1: 5 − 9 becomes 5 + 9
    const QuizAttempt level18 = rollWith(18, {0, 1, 7});
    // Draw 1 picks taking away and 7 gives 9. As 5 − 9 = −4 is too low, the sign flips and the 9
    // is kept.
    EXPECT_EQ(level18.questions.at(0).prompt, u"5 + 9 = ?"_s);
}
