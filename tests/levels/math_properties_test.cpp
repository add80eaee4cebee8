/*
 * Rolls whole attempts from seeded random sources and checks what must hold for every draw instead
 * of pinning exact questions. An attempt carries texts, so twists are recovered from their labels
 * and operands from the words of the prompt; changing the wording or spacing of a prompt can
 * therefore break these tests. The first test covers every level, and the later ones look at
 * operand ranges, the starting numbers of chains and repeatability. Seeds are fixed, so a failure
 * comes back on the next run.
 */
#include "games/levels/level_random.h"
#include "games/levels/math_level.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// With 100 levels this makes 4,000 attempts in the first test, so raising it lengthens the run
// quickly.
constexpr unsigned int seedCount = 40;

bool inRange(int value, int lo, int hi)
{
    return value >= lo && value <= hi;
}

// Finds the twist whose label matches and gives its enum value, or -1 when no twist has that
// label.
int labelIndex(const QString &label)
{
    for (MathTwist twist : allMathTwists()) {
        if (info(twist).label == label) {
            return static_cast<int>(twist);
        }
    }
    return -1;
}

} // namespace

TEST(MathProperties, EveryTryOfEveryLevelIsWellFormed)
{
    for (int number = 1; number <= 100; ++number) {
        const MathLevel level = MathLevel::of(number);
        // Twists are drawn without repeats, so a pool smaller than the surprise count would limit
        // how many can be added.
        const qsizetype surprises = std::min<qsizetype>(level.surpriseCount(), level.randomPool().size());
        for (unsigned int seed = 1; seed <= seedCount; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << number << " seed " << seed);
            // Level numbers stay below 7919, so no two pairs of seed and level share a source:
            // seed 2 at level 3 gives 15841.
            SeededLevelRandom random(seed * 7919 + number);
            const QuizAttempt attempt = level.roll(random);

            MathTwists twists;
            for (const QString &label : attempt.twistLabels) {
                // Must stop the test on an unknown label, because the next line casts the index to
                // a twist and -1 is not one.
                ASSERT_GE(labelIndex(label), 0) << label.toStdString();
                twists.insert(static_cast<MathTwist>(labelIndex(label)));
            }
            // A repeated label would collapse in the set and leave it smaller than the list.
            ASSERT_EQ(twists.size(), attempt.twistLabels.size());
            EXPECT_EQ(static_cast<qsizetype>(twists.size()), static_cast<qsizetype>(level.twists().size()) + surprises);
            for (MathTwist fixed : level.twists()) {
                EXPECT_TRUE(twists.contains(fixed));
            }
            for (MathTwist twist : twists) {
                EXPECT_TRUE(level.twists().contains(twist) || level.randomPool().contains(twist));
            }
            EXPECT_EQ(attempt.secondsPerQuestion, level.secondsFor(twists));
            EXPECT_EQ(attempt.typeIn, twists.contains(MathTwist::typeIn));
            if (twists.contains(MathTwist::flash)) {
                // The hiding time shortens in steps: 2500 up to level 50, 2000 from 51 to 80 and
                // 1500 from 81.
                EXPECT_EQ(attempt.hideAfterMs, number <= 50 ? 2500 : number <= 80 ? 2000 : 1500);
            } else {
                EXPECT_FALSE(attempt.hideAfterMs.has_value());
            }

            ASSERT_EQ(attempt.questions.size(), level.questionCount());
            for (const QuizQuestion &q : attempt.questions) {
                SCOPED_TRACE(q.prompt.toStdString());
                // Prompts write subtraction with the − sign, so a plain hyphen would mean a wrong
                // operator or a negative number put into the text.
                EXPECT_FALSE(q.prompt.contains(u'-'));
                EXPECT_EQ(q.options.size(), 4);
                EXPECT_TRUE(q.options.contains(q.answer));
                EXPECT_EQ(QSet<QString>(q.options.begin(), q.options.end()).size(), q.options.size());
                for (const QString &option : q.options) {
                    bool isNumber = false;
                    // toInt gives 0 for text it cannot read, so the flag tells a bad text from a
                    // real zero; both fail.
                    EXPECT_GT(option.toInt(&isNumber), 0);
                    EXPECT_TRUE(isNumber);
                }
                // Explanations of mistakes are keyed by the wrong number, so the right answer must
                // not have one.
                EXPECT_FALSE(q.whyWrong.contains(q.answer));
                for (const QString &key : q.whyWrong.keys()) {
                    EXPECT_GT(key.toInt(), 0) << key.toStdString();
                }
                EXPECT_TRUE(q.strategy.has_value() && !q.strategy->isEmpty());
                EXPECT_TRUE(q.explanation.endsWith(u'.'));
                // Chain is asked about first, so a try holding both chain and missing is checked
                // only for the running total.
                if (twists.contains(MathTwist::chain)) {
                    EXPECT_EQ(q.strategy, u"Running total"_s);
                } else if (twists.contains(MathTwist::missing)) {
                    EXPECT_EQ(q.instruction, u"Find the missing number"_s);
                } else {
                    EXPECT_FALSE(q.instruction.has_value());
                }
            }
        }
    }
}

TEST(MathProperties, OperandsStayInTheirKindsRanges)
{
    int largestTwoDigitStart = 0;
    for (const int number : {1, 2, 3, 4, 5, 9, 11, 16, 17, 22, 24, 27, 32, 42}) {
        const MathLevel level = MathLevel::of(number);
        for (unsigned int seed = 1; seed <= 200; ++seed) {
            SeededLevelRandom random(seed);
            for (const QuizQuestion &q : level.roll(random).questions) {
                SCOPED_TRACE(q.prompt.toStdString());
                // A prompt such as 23 × 17 splits into operands at even places and operators at
                // odd ones.
                const QStringList p = q.prompt.split(u' ');
                const int answer = q.answer.toInt();
                // A question does not say its kind. Where a level has several, a plus sign is
                // taken as the first and anything else as the second, so a level added to the list
                // above must fit that order.
                const MathKind kind = level.kinds().size() == 1
                    ? level.kinds().first()
                    : (p.at(1) == u"+"_s ? level.kinds().at(0) : level.kinds().at(1));
                if (kind == MathKind::squares) {
                    // Cuts off the ² sign, so 23² reads as 23.
                    const int n = p.at(0).chopped(1).toInt();
                    EXPECT_TRUE(inRange(n, 11, 25));
                    EXPECT_EQ(answer, n * n);
                    continue;
                }
                if (kind == MathKind::percent) {
                    const int percent = p.at(0).chopped(1).toInt();
                    const int total = p.at(2).toInt();
                    EXPECT_TRUE(QList<int>({10, 20, 25, 50, 75}).contains(percent));
                    // Multiples of 20 keep every listed percentage whole: 75% of 20 is 15.
                    EXPECT_TRUE(inRange(total, 20, 400) && total % 20 == 0);
                    // Multiplying instead of dividing keeps a rounded answer from passing.
                    EXPECT_EQ(answer * 100, total * percent);
                    continue;
                }
                if (kind == MathKind::order) {
                    const int a = p.at(0).toInt();
                    const int b = p.at(2).toInt();
                    const int c = p.at(4).toInt();
                    if (p.at(1) == u"+"_s) { // f + x × y
                        EXPECT_TRUE(inRange(a, 2, 20) && inRange(b, 2, 9) && inRange(c, 2, 9));
                        EXPECT_EQ(answer, a + b * c);
                    } else { // k × x − s
                        // The number taken away stops one below the product, so the answer is at
                        // least 1: 3 × 2 − 5 = 1.
                        EXPECT_TRUE(inRange(a, 3, 9) && inRange(b, 2, 9) && inRange(c, 1, a * b - 1));
                        EXPECT_EQ(answer, a * b - c);
                    }
                    continue;
                }
                const int left = p.at(0).toInt();
                const QString op = p.at(1);
                const int right = p.at(2).toInt();
                const struct
                {
                    MathKind kind;
                    int leftLo, leftHi, rightLo, rightHi; // for − and ÷ the left side is the result
                } ranges[] = {{MathKind::add1, 2, 9, 2, 9}, {MathKind::sub1, 1, 9, 2, 9},
                    {MathKind::add2, 12, 89, 2, 9}, {MathKind::sub2, 10, 80, 2, 9}, {MathKind::table, 2, 9, 2, 9},
                    {MathKind::div, 2, 9, 2, 9}, {MathKind::add22, 11, 89, 11, 89}, {MathKind::sub22, 11, 49, 11, 59},
                    {MathKind::mul21, 12, 49, 3, 9}, {MathKind::mul22, 11, 39, 11, 29}};
                int first = left;
                if (op == u"+"_s) {
                    EXPECT_EQ(answer, left + right);
                } else if (op == u"−"_s) {
                    EXPECT_EQ(answer, left - right);
                    // The range applies to the result here: 52 − 7 is checked as 45, within 10 to
                    // 80, and 7, within 2 to 9.
                    first = answer;
                } else if (op == u"×"_s) {
                    EXPECT_EQ(answer, left * right);
                } else {
                    EXPECT_EQ(op, u"÷"_s);
                    // Checked by multiplying back, so a division with a remainder would fail.
                    EXPECT_EQ(answer * right, left);
                    first = answer;
                }
                // This kind has different ranges for its two operators, so one row of the table
                // cannot describe it.
                if (kind == MathKind::big) {
                    if (op == u"+"_s) {
                        EXPECT_TRUE(inRange(left, 120, 799) && inRange(right, 25, 199));
                    } else {
                        EXPECT_TRUE(inRange(answer, 100, 599) && inRange(right, 25, 299));
                    }
                    continue;
                }
                if (kind == MathKind::sub22) {
                    largestTwoDigitStart = std::max(largestTwoDigitStart, left);
                }
                // A kind without a row gets no range check here, so a new kind needs either a row
                // or a branch of its own above.
                for (const auto &range : ranges) {
                    if (range.kind == kind) {
                        EXPECT_TRUE(inRange(first, range.leftLo, range.leftHi)) << first;
                        EXPECT_TRUE(inRange(right, range.rightLo, range.rightHi)) << right;
                    }
                }
            }
        }
    }
    // two-digit take-aways start from R + A, which can reach 100 to 108
    EXPECT_GE(largestTwoDigitStart, 100);
    // The largest result plus the largest number taken away is 49 + 59 = 108.
    EXPECT_LE(largestTwoDigitStart, 108);
}

TEST(MathProperties, ChainsStartWhereTheirKindsSay)
{
    for (unsigned int seed = 1; seed <= 100; ++seed) {
        SeededLevelRandom random(seed);
        // The first word of the first prompt is the number the running total starts from.
        const int twoDigitStart = MathLevel::of(47).roll(random).questions.first().prompt.split(u' ').first().toInt();
        EXPECT_TRUE(inRange(twoDigitStart, 30, 70)) << twoDigitStart;
        const int smallStart = MathLevel::of(18).roll(random).questions.first().prompt.split(u' ').first().toInt();
        EXPECT_TRUE(inRange(smallStart, 5, 20)) << smallStart;
    }
}

TEST(MathProperties, EachRollIsFreshAndASeedRepeatsIt)
{
    const MathLevel level = MathLevel::of(60);
    // Both sources start from the same seed, so if roll took anything from elsewhere, such as the
    // clock, the two attempts could differ.
    SeededLevelRandom first(5);
    SeededLevelRandom again(5);
    const QuizAttempt attempt = level.roll(first);
    const QuizAttempt repeated = level.roll(again);
    EXPECT_EQ(attempt.questions, repeated.questions);
    EXPECT_EQ(attempt.twistLabels, repeated.twistLabels);
    // the same source rolls on to a new try
    EXPECT_NE(level.roll(first).questions, attempt.questions);
}
