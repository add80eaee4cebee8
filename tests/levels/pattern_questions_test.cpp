/*
 * Pins the questions a pattern level builds, from prompt and answer to options and explanations,
 * by feeding it scripted random draws. A test lists its draws in the order the level takes them:
 * those that build the row, then those that place a blank or a broken term, then the shuffles of
 * near misses and options. ask() turns that list into a source that goes on with seeded draws, so
 * a test scripts only as far as it checks. Draws are matched by position, so adding, dropping or
 * moving one in the level shifts the meaning of those after it, and the lists here must follow.
 */
#include "games/levels/pattern_level.h"
#include "support/scripted_random.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The given draws, then seeded ones.
ScriptedRandom scripted(const std::vector<double> &draws)
{
    ScriptedRandom random(draws);
    // Building a question can take more draws than a test lists, for instance to shuffle its
    // options. The fixed seed keeps that unscripted tail the same on each run, but a test should
    // not expect a particular order from it.
    random.continueWith(11);
    return random;
}

// The kind and the twists are passed in rather than rolled, so the level number matters here for
// what the level itself decides, such as the length of the row.
QuizQuestion ask(int level, PatternKind kind, const PatternTwists &twists, const std::vector<double> &draws)
{
    ScriptedRandom random = scripted(draws);
    return PatternLevel::of(level).question(random, kind, twists);
}

} // namespace

// A shuffle of n elements takes n - 1 draws, from the last index down, and a draw equal to the
// index leaves that element where it is. After the two draws for the row, one shuffle orders the
// six near misses and the next one the four options.
TEST(PatternQuestions, NextOneShowsTheRowAndItsNearMisses)
{
    // add: step 3 from 2; the near misses of 17 are left in order, then the options
    const QuizQuestion q = ask(1, PatternKind::add, {}, std::vector<double>{1, 1} + keep(6) + keep(4));
    EXPECT_EQ(q.explanation, u"Add 3 each time: 2, 5, 8, 11, 14, 17."_s);
    EXPECT_EQ(q.prompt, u"2,  5,  8,  11,  14,  ?"_s);
    EXPECT_EQ(q.answer, u"17"_s);
    EXPECT_EQ(q.instruction, u"Find the next one"_s);
    EXPECT_EQ(q.strategy, u"Check the gaps"_s);
    EXPECT_FALSE(q.ruleCheck.has_value());
    // keeping the gap gives the answer itself, so that candidate is left out
    const QList<OrderedTextMap::Entry> expected{
        {u"18"_s, u"Close: recount the step."_s},
        {u"16"_s, u"Close: recount the step."_s},
        {u"19"_s, u"Close: recount the step."_s},
        {u"15"_s, u"Close: recount the step."_s},
        {u"20"_s, u"One step too far."_s},
        {u"14"_s, u"One step too short."_s},
    };
    // The unshuffled order is 1 either side of 17, then 2 either side, then one step of 3 either
    // side: 18, 16, 19, 15, 20, 14.
    EXPECT_EQ(q.whyWrong.entries(), expected);
    // The answer is followed by the first three near misses, so the order of whyWrong decides
    // which wrong answers are offered.
    EXPECT_EQ(q.options, (QStringList{u"17"_s, u"18"_s, u"16"_s, u"19"_s}));
}

TEST(PatternQuestions, SameGapCandidateLeadsWhenTheGapsChange)
{
    // growing: 5, 7, 10, 14, 19, 25; keeping the last gap (5) would give 24
    const QuizQuestion q = ask(13, PatternKind::growing, {}, std::vector<double>{1, 0, 4} + keep(6) + keep(4));
    EXPECT_EQ(q.answer, u"25"_s);
    EXPECT_EQ(q.whyWrong.entries().first(),
        (OrderedTextMap::Entry{u"24"_s, u"That keeps the last gap the same. Here the gap changes."_s}));
    // 24 is both 19 + 5 and 25 - 1, yet it appears once, in front, and keeps the text about the
    // gap. The last pair, 30 and 20, is 25 plus and minus the last visible gap of 5.
    EXPECT_EQ(q.whyWrong.keys(), (QStringList{u"24"_s, u"26"_s, u"27"_s, u"23"_s, u"30"_s, u"20"_s}));
    EXPECT_EQ(q.whyWrong.value(u"24"_s), u"That keeps the last gap the same. Here the gap changes."_s);
}

TEST(PatternQuestions, EveryKindBuildsItsRowRuleAndDecoys)
{
    // level 27 shows at least 5 terms; with "Name the rule" the rule and the first two decoys
    // that differ from the row are offered, left in order by the script
    const struct
    {
        PatternKind kind;
        // Only the draws that build the row; the shuffle of the rule choices is added in the loop.
        std::vector<double> draws;
        QString explanation;
        // Where a decoy is an "add" or "take away" rule for a row with changing gaps, its number
        // is the row's first gap: 16 - 9 = 7 for the squares, 27 - 8 = 19 for the cubes, 243 - 81
        // = 162 for dividing by 3.
        QStringList decoys;
    } cases[] = {
        {PatternKind::add, {1, 1}, u"Add 3 each time: 2, 5, 8, 11, 14, 17."_s,
            {u"Add 4 each time"_s, u"The gap grows by 1 each time (+3, +4, +5 …)"_s}},
        {PatternKind::sub, {1, 0}, u"Take away 3 each time: 23, 20, 17, 14, 11, 8."_s,
            {u"Take away 4 each time"_s, u"Take away 3, then 4, taking turns"_s}},
        {PatternKind::mul, {1, 2}, u"Multiply by 2 each time: 3, 6, 12, 24, 48, 96."_s,
            {u"Multiply by 3 each time"_s, u"Multiply by 2, then add 1"_s}},
        {PatternKind::mul, {0, 0}, u"Multiply by 3 each time: 1, 3, 9, 27, 81, 243."_s,
            {u"Multiply by 2 each time"_s, u"Multiply by 3, then add 1"_s}},
        {PatternKind::alt, {1, 3, 0}, u"Add 2, then 5, taking turns: 1, 3, 8, 10, 15, 17."_s,
            {u"Add 5, then 2, taking turns"_s, u"Add 2 each time"_s}},
        // a second step equal to the first is raised by 1
        {PatternKind::alt, {1, 0, 0}, u"Add 2, then 3, taking turns: 1, 3, 6, 8, 11, 13."_s,
            {u"Add 3, then 2, taking turns"_s, u"Add 2 each time"_s}},
        {PatternKind::squares, {2}, u"Square numbers, 3² onwards: 9, 16, 25, 36, 49, 64."_s,
            {u"Add 7 each time"_s, u"Multiply by 2 each time"_s}},
        {PatternKind::growing, {1, 0, 4}, u"The gap grows by 1 each time (+2, +3, +4 …): 5, 7, 10, 14, 19, 25."_s,
            {u"The gap grows by 2 each time (+2, +4, +6 …)"_s, u"Add 2 each time"_s}},
        {PatternKind::letters, {0, 2}, u"Next letter each time: C, D, E, F, G, H."_s,
            {u"Move 2 letters on each time"_s, u"Move 1, then 2 letters on, taking turns"_s}},
        {PatternKind::letters, {1, 0}, u"Move 2 letters on each time: A, C, E, G, I, K."_s,
            {u"Move 3 letters on each time"_s, u"Move 2, then 3 letters on, taking turns"_s}},
        {PatternKind::fib, {1, 2}, u"Add the two numbers before: 2, 3, 5, 8, 13, 21."_s,
            {u"Add the two numbers before, then add 1"_s, u"Double the number before"_s}},
        {PatternKind::interleave, {2, 1, 2, 5},
            u"Two patterns take turns, one going up by 3 and one going down by 4: 3, 43, 6, 39, 9, 35, 12."_s,
            {u"Two patterns take turns, one going up by 4 and one going down by 4"_s,
                u"Two patterns take turns, one going up by 3 and one going down by 5"_s}},
        {PatternKind::mulAdd, {0, 1}, u"Multiply by 2, then add 1: 2, 5, 11, 23, 47, 95."_s,
            {u"Multiply by 2, then add 2"_s, u"Multiply by 2 each time"_s}},
        {PatternKind::divide, {1, 0}, u"Divide by 3 each time: 243, 81, 27, 9, 3, 1."_s,
            {u"Divide by 2 each time"_s, u"Take away 162 each time"_s}},
        {PatternKind::divide, {0, 1}, u"Divide by 2 each time: 64, 32, 16, 8, 4, 2."_s,
            {u"Divide by 3 each time"_s, u"Take away 32 each time"_s}},
        {PatternKind::cubes, {1}, u"Cube numbers, 2³ onwards: 8, 27, 64, 125, 216, 343."_s,
            {u"Add 19 each time"_s, u"Multiply by 2 each time"_s}},
        {PatternKind::mixedOps, {1, 2}, u"Multiply by 2, then take away 2, taking turns: 5, 10, 8, 16, 14, 28."_s,
            {u"Multiply by 2, then take away 3, taking turns"_s, u"Multiply by 2, then add 2, taking turns"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.explanation.toStdString());
        // The rule choices are shuffled right after the row is drawn, so keep(3) holds the rule
        // and its two decoys in order. The later shuffles run on seeded draws, which is why
        // q.options is not compared here.
        const QuizQuestion q = ask(27, c.kind, {PatternTwist::explain}, c.draws + keep(3));
        EXPECT_EQ(q.explanation, c.explanation);
        ASSERT_TRUE(q.ruleCheck.has_value());
        // The rule is the part of the explanation before its first colon, so a rule text must not
        // contain a colon itself.
        const QString rule = c.explanation.section(u':', 0, 0);
        EXPECT_EQ(q.ruleCheck->rule, rule);
        EXPECT_EQ(q.ruleCheck->choices, QStringList{rule} + c.decoys);
        EXPECT_EQ(q.strategy, info(c.kind).strategy);
    }
}

TEST(PatternQuestions, DividingRowsLongerThanSixHalveWithoutACoin)
{
    // with two blanks at the end a level-25 row has 7 terms, so v is 2 and the first draw is the multiple
    const QuizQuestion q = ask(25, PatternKind::divide, {PatternTwist::nextTwo}, {0});
    // The multiple is 1 + 0 = 1, so the row starts at 1 × 2⁶ = 64 and ends at 1. Dividing by 3
    // over seven terms would have to start at 729.
    EXPECT_EQ(q.explanation, u"Divide by 2 each time: 64, 32, 16, 8, 4, 2, 1."_s);
    EXPECT_EQ(q.answer, u"2, 1"_s);
}

TEST(PatternQuestions, LettersOfferNearbyLettersInsideTheAlphabet)
{
    QuizQuestion q = ask(16, PatternKind::letters, {}, std::vector<double>{0, 2} + keep(4) + keep(4));
    EXPECT_EQ(q.prompt, u"C,  D,  E,  F,  G,  ?"_s);
    EXPECT_EQ(q.answer, u"H"_s);
    EXPECT_EQ(q.strategy, u"Letters as numbers"_s);
    // Only four things are shuffled for these eight letters: the distances 1 to 4, each giving the
    // letter after H and then the one before it.
    EXPECT_EQ(q.whyWrong.keys(), (QStringList{u"I"_s, u"G"_s, u"J"_s, u"F"_s, u"K"_s, u"E"_s, u"L"_s, u"D"_s}));
    EXPECT_EQ(q.whyWrong.value(u"K"_s), u"Close: count the letters again."_s);
    EXPECT_EQ(q.options, (QStringList{u"H"_s, u"I"_s, u"G"_s, u"J"_s}));

    // a row ending at Z: nothing past it is offered, and letters get no number fillers
    q = ask(16, PatternKind::letters, {}, std::vector<double>{0, 20} + keep(4) + keep(4));
    EXPECT_EQ(q.answer, u"Z"_s);
    // The second draw, 20, starts the row at U, so it ends at Z. Each distance then has only its
    // lower letter left, which still fills the four options.
    EXPECT_EQ(q.whyWrong.keys(), (QStringList{u"Y"_s, u"X"_s, u"W"_s, u"V"_s}));
    EXPECT_EQ(q.options, (QStringList{u"Z"_s, u"Y"_s, u"X"_s, u"W"_s}));
}

TEST(PatternQuestions, GapInTheMiddleHidesAnInnerTerm)
{
    // The first two draws build the row and the third picks the blank: 1 hides the fourth term.
    // The rest is seeded, so the options are not checked.
    const QuizQuestion q = ask(7, PatternKind::add, {PatternTwist::missingMiddle}, {1, 1, 1});
    EXPECT_EQ(q.prompt, u"2,  5,  8,  ?,  14,  17"_s);
    EXPECT_EQ(q.answer, u"11"_s);
    EXPECT_EQ(q.instruction, u"Find the missing one"_s);
    EXPECT_EQ(q.explanation, u"Add 3 each time: 2, 5, 8, 11, 14, 17."_s);
}

TEST(PatternQuestions, NextTwoPairsTheHiddenTerms)
{
    // 2, 5, 8, 11, 14 | 17, 20; both near-miss lists left in order
    QuizQuestion q
        = ask(25, PatternKind::add, {PatternTwist::nextTwo}, std::vector<double>{1, 1} + keep(6) + keep(6) + keep(4));
    EXPECT_EQ(q.prompt, u"2,  5,  8,  11,  14,  ?,  ?"_s);
    EXPECT_EQ(q.instruction, u"Find the next two"_s);
    EXPECT_EQ(q.answer, u"17, 20"_s);
    const QList<OrderedTextMap::Entry> expected{
        {u"18, 20"_s, u"The first one is off."_s},
        {u"17, 21"_s, u"The second one is off."_s},
        {u"16, 19"_s, u"Both are off."_s},
        {u"20, 17"_s, u"Right numbers, wrong order."_s},
        {u"19, 20"_s, u"The first one is off."_s},
    };
    // The pairs are built from the two shuffled near-miss lists, 18, 16, 19 … for 17 and 21, 19 …
    // for 20: first with the true 20, the true 17 with first, second with second, the swapped
    // pair, then third with the true 20.
    EXPECT_EQ(q.whyWrong.entries(), expected);
    EXPECT_EQ(q.options, (QStringList{u"17, 20"_s, u"18, 20"_s, u"17, 21"_s, u"16, 19"_s}));

    // near misses ordered so that "both off" is the swapped pair: the key keeps its third place
    // and takes the later text
    q = ask(25, PatternKind::add, {PatternTwist::nextTwo},
        std::vector<double>{1, 1, 5, 1, 3, 2, 1, 1, 4, 3, 2, 1} + keep(4));
    const QList<OrderedTextMap::Entry> overwritten{
        {u"18, 20"_s, u"The first one is off."_s},
        {u"17, 21"_s, u"The second one is off."_s},
        {u"20, 17"_s, u"Right numbers, wrong order."_s},
        {u"19, 20"_s, u"The first one is off."_s},
    };
    // Draw 1 at index 4 turns the first list into 18, 20, 19 …, and draw 1 at index 5 turns the
    // second into 21, 17 …. The two second entries now form "20, 17", which is also the swapped
    // pair, so four entries remain instead of five.
    EXPECT_EQ(q.whyWrong.entries(), overwritten);
    EXPECT_EQ(q.options, (QStringList{u"17, 20"_s, u"18, 20"_s, u"17, 21"_s, u"20, 17"_s}));

    // a woven row whose two hidden terms meet: the swapped pair is the answer and is removed
    q = ask(47, PatternKind::interleave, {PatternTwist::nextTwo}, {4, 3, 0, 0});
    // The rising half runs 5, 10, 15, 20 and the falling half 26, 24, 22, 20, so both blanks hold
    // 20 and swapping them changes nothing.
    EXPECT_EQ(q.prompt, u"5,  26,  10,  24,  15,  22,  ?,  ?"_s);
    EXPECT_EQ(q.answer, u"20, 20"_s);
    EXPECT_FALSE(q.whyWrong.contains(q.answer));
    EXPECT_TRUE(q.options.contains(q.answer));
}

TEST(PatternQuestions, OddOneReplacesOneInnerTerm)
{
    // add 3 from 2; the third term (8) is broken; replacements tried in order, 9 first
    const QuizQuestion q = ask(35, PatternKind::oddOne, {PatternTwist::explain},
        std::vector<double>{0, 1, 1, 1} + keep(6) + keep(5) + keep(4));
    // The draws after the leading 0 give the row its step and start, and the last 1 breaks the
    // third term. The three shuffles then cover the six replacements for 8, the five untouched
    // terms and the four options.
    EXPECT_EQ(q.prompt, u"2,  5,  9,  11,  14,  17"_s);
    EXPECT_EQ(q.answer, u"9"_s);
    EXPECT_EQ(q.options, (QStringList{u"9"_s, u"2"_s, u"5"_s, u"11"_s}));
    EXPECT_EQ(q.explanation, u"Add 3 each time: 2, 5, 8, 11, 14, 17.\nSo 9 should be 8."_s);
    EXPECT_EQ(q.instruction, u"Which number breaks the pattern?"_s);
    EXPECT_EQ(q.strategy, u"Check every step"_s);
    // The explain twist is asked for, yet an odd-one question is expected to carry no rule check.
    EXPECT_FALSE(q.ruleCheck.has_value());
    EXPECT_EQ(q.whyWrong.keys(), (QStringList{u"2"_s, u"5"_s, u"11"_s, u"14"_s, u"17"_s}));
    EXPECT_EQ(q.whyWrong.value(u"14"_s), u"14 fits the rule. Check each step, one at a time."_s);

    // add 2 from 1, the third term (5) broken; 7 comes first but is in the row, so 4 is used
    const QuizQuestion skipped = ask(35, PatternKind::oddOne, {}, {0, 0, 0, 1, 5, 4, 3, 0, 1});
    // The draws 5, 4, 3 leave the tail alone and the 0 at index 2 swaps 6 with 7, so 7 is tried
    // before 4. Using 7 would put the same number in the row twice.
    EXPECT_EQ(skipped.prompt, u"1,  3,  4,  7,  9,  11"_s);
    EXPECT_EQ(skipped.answer, u"4"_s);
}

TEST(PatternQuestions, SurprisesSkipTwistsThatClash)
{
    const PatternLevel level = PatternLevel::of(41);
    // pool: missingMiddle, typeIn, nextTwo, vanish, explain; left in order the first two are taken
    ScriptedRandom inOrder = scripted(keep(5));
    EXPECT_EQ(level.rollTwists(inOrder), (PatternTwists{PatternTwist::missingMiddle, PatternTwist::typeIn}));

    // nextTwo first: typeIn and missingMiddle clash with it, vanish is next
    ScriptedRandom random(std::vector<double>{4, 3, 0, 1});
    // Draw 0 at index 2 swaps nextTwo with missingMiddle, giving nextTwo, typeIn, missingMiddle,
    // vanish, explain. A clashing twist is passed over and the search goes on, so the level still
    // gets its two twists.
    EXPECT_EQ(level.rollTwists(random), (PatternTwists{PatternTwist::nextTwo, PatternTwist::vanish}));

    // roll() also builds the eight questions, so this source needs the seeded draws that the bare
    // rollTwists() call above does without.
    ScriptedRandom attemptRandom = scripted({4, 3, 0, 1});
    const QuizAttempt attempt = level.roll(attemptRandom);
    EXPECT_EQ(attempt.twistLabels, (QStringList{u"Next two"_s, u"Vanishing"_s}));
    EXPECT_EQ(attempt.secondsPerQuestion, 14);
    EXPECT_EQ(attempt.hideAfterMs, 4000);
    EXPECT_FALSE(attempt.typeIn);
    ASSERT_EQ(attempt.questions.size(), 8);
    for (const QuizQuestion &q : attempt.questions) {
        // Twists are rolled once for the attempt, so each of its questions must hide its last two
        // terms.
        EXPECT_TRUE(q.prompt.endsWith(u",  ?,  ?"_s)) << q.prompt.toStdString();
    }
}

TEST(PatternQuestions, ShownTermsDependOnTheLevelBand)
{
    const struct
    {
        int level;
        PatternKind kind;
        qsizetype terms; // shown plus the blank
    } cases[] = {{50, PatternKind::add, 6}, {51, PatternKind::add, 5}, {51, PatternKind::alt, 6},
        {51, PatternKind::interleave, 7}, {30, PatternKind::interleave, 7}, {30, PatternKind::fib, 6}};
    for (const auto &c : cases) {
        // A new source for each case keeps a row independent of the cases before it.
        SeededLevelRandom random(3);
        const QuizQuestion q = PatternLevel::of(c.level).question(random, c.kind, {});
        // The separator is a comma and two spaces, as in the prompt, and the "?" counts as a term.
        // From level 50 to 51 an add row drops from 6 terms to 5, while alt keeps 6 and interleave
        // 7.
        EXPECT_EQ(q.prompt.split(u",  "_s).size(), c.terms) << c.level << " " << q.prompt.toStdString();
    }
}
