/*
 * Rolls many seeded attempts and checks rules that must hold whatever numbers come up. The main
 * test rolls each level, turns the attempt's twist labels back into twists, compares them with
 * what the level allows, and hands each question to checkQuestion. That helper rebuilds the full
 * row from the explanation with rowOf and holds it against the prompt, so a question is tested
 * against its own solution. The last test builds questions directly for each kind to reach the
 * longest rows.
 */
#include "games/levels/level_random.h"
#include "games/levels/pattern_level.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr unsigned int patternSeedCount = 30;

std::optional<PatternTwist> twistLabelled(const QString &label)
{
    // An attempt names its twists only by label, so this searches backwards. An unknown label
    // gives nullopt, which the caller treats as a failure.
    for (PatternTwist twist : allPatternTwists()) {
        if (info(twist).label == label) {
            return twist;
        }
    }
    return std::nullopt;
}

bool isLetter(const QString &text)
{
    // The size is tested first, so at(0) is not reached for an empty text.
    return text.size() == 1 && text.at(0) >= u'A' && text.at(0) <= u'Z';
}

// The full row as the explanation writes it after the rule text.
QStringList rowOf(const QuizQuestion &q)
{
    const QString firstLine = q.explanation.section(u'\n', 0, 0);
    // The last ": " is taken because the rule text may contain a colon itself. From "rule: 2, 5,
    // 8." this leaves "2, 5, 8.", and chopped(1) below removes the full stop before the split.
    const qsizetype start = firstLine.lastIndexOf(u": "_s) + 2;
    return firstLine.mid(start).chopped(1).split(u", "_s);
}

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, and the
// caller goes on with the next question.
void checkQuestion(const PatternLevel &level, const PatternTwists &twists, const QuizQuestion &q)
{
    SCOPED_TRACE(q.prompt.toStdString());
    EXPECT_TRUE(q.options.contains(q.answer));
    EXPECT_EQ(QSet<QString>(q.options.begin(), q.options.end()).size(), q.options.size());
    EXPECT_FALSE(q.whyWrong.contains(q.answer));
    bool answerIsNumber = false;
    // Only the flag is wanted. It is false for a letter and also for a pair such as "12, 15", so
    // both take the branch that allows fewer options but demands a reason for each wrong one.
    q.answer.toInt(&answerIsNumber);
    if (answerIsNumber) {
        EXPECT_EQ(q.options.size(), 4);
    } else {
        EXPECT_GE(q.options.size(), 2);
        for (const QString &option : q.options) {
            EXPECT_TRUE(option == q.answer || q.whyWrong.contains(option)) << option.toStdString();
        }
    }

    const QStringList row = rowOf(q);
    EXPECT_LE(row.size(), 8);
    for (const QString &term : row) {
        bool isNumber = false;
        const int value = term.toInt(&isNumber);
        EXPECT_TRUE(isLetter(term) || (isNumber && value > 0)) << term.toStdString();
    }
    // The prompt separates its terms with a comma and two spaces, unlike the single space in the
    // explanation.
    const QStringList shown = q.prompt.split(u",  "_s);

    // Spotting the mistake is told by its instruction, since the question does not state its kind.
    // The prompt has no blank: one shown term differs from the true row, and that wrong number is
    // the answer.
    if (q.instruction == u"Which number breaks the pattern?"_s) {
        ASSERT_EQ(shown.size(), 6);
        ASSERT_EQ(row.size(), 6);
        int differing = 0;
        for (int i = 0; i < 6; ++i) {
            if (shown.at(i) != row.at(i)) {
                ++differing;
                // The first and last terms stay true, so the mistake is always between them.
                EXPECT_TRUE(i >= 1 && i <= 4);
                EXPECT_EQ(shown.at(i), q.answer);
            }
        }
        EXPECT_EQ(differing, 1);
        EXPECT_GE(q.answer.toInt(), 1);
        EXPECT_FALSE(row.contains(q.answer));
        EXPECT_FALSE(q.ruleCheck.has_value());
        // Leaves before the checks that expect a blank. A missing ruleCheck is right here even if
        // the attempt has the explain twist.
        return;
    }

    EXPECT_EQ(q.ruleCheck.has_value(), twists.contains(PatternTwist::explain));
    if (q.ruleCheck) {
        EXPECT_EQ(q.ruleCheck->choices.size(), 3);
        EXPECT_EQ(QSet<QString>(q.ruleCheck->choices.begin(), q.ruleCheck->choices.end()).size(), 3);
        EXPECT_TRUE(q.ruleCheck->choices.contains(q.ruleCheck->rule));
        EXPECT_TRUE(q.explanation.startsWith(q.ruleCheck->rule + u": "_s));
    }
    if (twists.contains(PatternTwist::nextTwo)) {
        EXPECT_EQ(q.instruction, u"Find the next two"_s);
        EXPECT_TRUE(q.prompt.endsWith(u",  ?,  ?"_s));
        // The two blanks are the last two terms: in a row of 7 they are at indexes 5 and 6.
        const qsizetype hidden = row.size() - 2;
        EXPECT_EQ(shown.size(), row.size());
        EXPECT_EQ(q.answer, row.at(hidden) + u", "_s + row.at(hidden + 1));
        // the swapped pair is offered unless both hidden terms are equal (a woven row can meet itself)
        const QString swapped = row.at(hidden + 1) + u", "_s + row.at(hidden);
        // If both hidden terms are equal, say 9 and 9, the swapped pair is the answer itself and
        // must not be called wrong.
        if (swapped == q.answer) {
            EXPECT_FALSE(q.whyWrong.contains(swapped));
        } else {
            EXPECT_EQ(q.whyWrong.value(swapped), u"Right numbers, wrong order."_s);
        }
        return;
    }
    ASSERT_EQ(shown.size(), row.size());
    const qsizetype blank = shown.indexOf(u"?"_s);
    EXPECT_EQ(q.answer, row.at(blank));
    if (twists.contains(PatternTwist::missingMiddle)) {
        // The blank is never among the first two terms or at the very end: in a row of 6 it can be
        // at index 2, 3 or 4.
        EXPECT_GE(blank, 2);
        EXPECT_LE(blank, row.size() - 2);
        EXPECT_EQ(q.instruction, u"Find the missing one"_s);
    } else {
        EXPECT_EQ(blank, row.size() - 1);
        EXPECT_EQ(q.instruction, u"Find the next one"_s);
    }
    const int minimum = level.level() <= 50 ? 5 : 4;
    // One term is hidden, so size − 1 is what the player sees. Rows with two blanks have returned
    // earlier.
    EXPECT_GE(row.size() - 1, minimum);
}

} // namespace

TEST(PatternProperties, EveryTryOfEveryLevelIsWellFormed)
{
    for (int number = 1; number <= 100; ++number) {
        const PatternLevel level = PatternLevel::of(number);
        for (unsigned int seed = 1; seed <= patternSeedCount; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << number << " seed " << seed);
            // Level numbers stay far below the multiplier, so no two pairs of seed and level share
            // a random sequence.
            SeededLevelRandom random(seed * 104729 + number);
            const QuizAttempt attempt = level.roll(random);

            PatternTwists twists;
            for (const QString &label : attempt.twistLabels) {
                const auto twist = twistLabelled(label);
                ASSERT_TRUE(twist.has_value()) << label.toStdString();
                twists.insert(*twist);
            }
            // The set would swallow a repeated label, so equal sizes show that each twist is
            // listed once.
            ASSERT_EQ(twists.size(), attempt.twistLabels.size());
            int added = 0;
            for (PatternTwist twist : twists) {
                // A twist outside the level's fixed ones must be a surprise: it has to come from
                // the pool and get on with the fixed twists as well as with the other surprise.
                if (!level.twists().contains(twist)) {
                    ++added;
                    EXPECT_TRUE(level.randomPool().contains(twist));
                    for (PatternTwist other : twists) {
                        EXPECT_FALSE(clashesWith(twist, other));
                    }
                }
            }
            for (PatternTwist fixed : level.twists()) {
                EXPECT_TRUE(twists.contains(fixed));
            }
            // An upper bound, not an exact count: a try may bring fewer surprises than the level
            // allows.
            EXPECT_LE(added, level.surpriseCount());
            EXPECT_EQ(attempt.secondsPerQuestion, level.secondsFor(twists));
            EXPECT_EQ(attempt.typeIn, twists.contains(PatternTwist::typeIn));
            if (twists.contains(PatternTwist::vanish)) {
                // The time shrinks in bands with inclusive upper ends: level 50 still has 4000,
                // level 51 has 3500, level 80 too, and level 81 has 3000.
                EXPECT_EQ(attempt.hideAfterMs, number <= 50 ? 4000 : number <= 80 ? 3500 : 3000);
            } else {
                EXPECT_FALSE(attempt.hideAfterMs.has_value());
            }

            ASSERT_EQ(attempt.questions.size(), level.questionCount());
            for (const QuizQuestion &q : attempt.questions) {
                checkQuestion(level, twists, q);
            }
        }
    }
}

TEST(PatternProperties, EveryKindStaysPositiveAtItsLongestRow)
{
    // the longest rows: two blanks at the end, at the lowest band, and the oddOne row
    for (PatternKind kind : allPatternKinds()) {
        for (unsigned int seed = 1; seed <= 300; ++seed) {
            SeededLevelRandom random(seed);
            // question() is called directly, so each kind is built at level 27 whether or not its
            // table row lists it. Up to level 50 at least five terms are shown, so with two blanks
            // a row has seven or more.
            const QuizQuestion q
                = PatternLevel::of(27).question(random, kind, {PatternTwist::nextTwo, PatternTwist::explain});
            SCOPED_TRACE(q.explanation.toStdString());
            for (const QString &term : rowOf(q)) {
                bool isNumber = false;
                const int value = term.toInt(&isNumber);
                EXPECT_TRUE(isLetter(term) || (isNumber && value > 0));
            }
            EXPECT_TRUE(q.options.contains(q.answer));
        }
    }
}
