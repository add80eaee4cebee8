/*
 * Checks the recall levels in two ways: exact results from scripted draws, and properties that
 * must hold for all 100 levels over many seeds. A level's row fixes how many items are shown, how
 * many choices are offered, the kind of item and the twists; makeRound() turns it into targets and
 * options, and rollTwists() adds the surprises. The scripted tests depend on the order of the
 * shuffles and on the order of the item lists, so changing either means working out their draws
 * again. The seeded tests hold for any order and catch a row that asks for more than its lists can
 * give.
 */
#include "games/levels/level_table.h"
#include "games/levels/recall_items.h"
#include "games/levels/word_recall_level.h"
#include "support/scripted_random.h"
#include "support/std_strings.h"

#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;
using enum RecallTwist;

namespace {

using RecallTwists = std::vector<RecallTwist>;

// Level numbers outside 1 to 100 give the nearest end of the table instead of failing.
TEST(RecallLevel, OfClampsToTheTable)
{
    EXPECT_EQ(RecallLevel::of(0).level, 1);
    EXPECT_EQ(RecallLevel::of(101).level, 100);
    EXPECT_EQ(RecallLevel::of(101).items, 10);
    EXPECT_EQ(RecallLevel::of(101).choices, 20);
}

TEST(RecallLevel, ItemListsAreWholeAndDistinct)
{
    EXPECT_EQ(recallWords().size(), 56);
    EXPECT_EQ(recallPictureNames().size(), 40);
    EXPECT_EQ(recallWords().first(), u"QUANTUM"_s);
    EXPECT_EQ(recallWords().last(), u"ANCHOR"_s);
    EXPECT_EQ(recallPictureNames().last(), u"ball"_s);
    EXPECT_EQ(QSet<QString>(recallWords().begin(), recallWords().end()).size(), 56);
    EXPECT_EQ(QSet<QString>(recallPictureNames().begin(), recallPictureNames().end()).size(), 40);
    ASSERT_EQ(recallLookalikeGroups().size(), 20);
    QSet<QString> lookalikes;
    for (const QStringList &group : recallLookalikeGroups()) {
        EXPECT_EQ(group.size(), 4);
        lookalikes.unite(QSet<QString>(group.begin(), group.end()));
    }
    // 20 groups of 4 give 80 only when no word is in two groups. groupOf() relies on this to name
    // a single group for a word.
    EXPECT_EQ(lookalikes.size(), 80);
    EXPECT_EQ(recallLookalikeGroups()[15], (QStringList{u"MONEY"_s, u"HONEY"_s, u"MONKEY"_s, u"MONDAY"_s}));
}

TEST(RecallLevel, TableHoldsItsInvariants)
{
    // The level number is left out of the key, so two levels with the same settings count once.
    // Twists are compared as a list, so their order matters as well.
    std::set<std::tuple<int, int, RecallMode, RecallTwists, int>> distinct;
    for (int level = 1; level <= 100; ++level) {
        const RecallLevel row = RecallLevel::of(level);
        SCOPED_TRACE(level);
        EXPECT_EQ(row.level, level);
        EXPECT_TRUE(row.items >= 3 && row.items <= 10);
        EXPECT_TRUE(row.choices >= 6 && row.choices <= 20);
        // With as many choices as items there would be no wrong answer to pick.
        EXPECT_GT(row.choices, row.items);
        const int distractors = row.choices - row.items;
        switch (row.mode) {
        case RecallMode::words:
            // The wrong choices come from what is left of the same list once the targets are
            // taken, so a row cannot ask for more than that.
            EXPECT_LE(distractors, recallWords().size() - row.items);
            break;
        case RecallMode::pictures:
            EXPECT_LE(distractors, recallPictureNames().size() - row.items);
            break;
        case RecallMode::lookalike:
            // Each target uses up one word of its own group of four, which leaves three
            // look-alikes per target.
            EXPECT_LE(distractors, 3 * row.items);
            EXPECT_LE(row.items, recallLookalikeGroups().size());
            break;
        }
        // rollTwists() takes its surprises from this pool without repeats, so a smaller pool could
        // not supply them.
        EXPECT_GE(row.randomPool().size(), static_cast<std::size_t>(row.surpriseCount));
        distinct.insert({row.items, row.choices, row.mode, row.twists, row.surpriseCount});
    }
    // 95 different settings over 100 levels means that five levels repeat those of an earlier one.
    // Editing the table is likely to change this number.
    EXPECT_EQ(distinct.size(), 95u);
    EXPECT_EQ(RecallLevel::of(88).twists, (RecallTwists{interference, oneByOne}));
    EXPECT_EQ(RecallLevel::of(93).twists, (RecallTwists{oneByOne, inOrder}));
}

TEST(RecallLevel, FirstLevelsOfEachKind)
{
    EXPECT_EQ(RecallLevel::introducedAt(inOrder), 7);
    EXPECT_EQ(RecallLevel::introducedAt(oneByOne), 9);
    EXPECT_EQ(RecallLevel::introducedAt(interference), 17);
    const auto firstMode = [](RecallMode mode) {
        return firstLevelPassing<RecallLevel>([mode](const RecallLevel &row) { return row.mode == mode; });
    };
    EXPECT_EQ(firstMode(RecallMode::pictures), 4);
    EXPECT_EQ(firstMode(RecallMode::lookalike), 11);
}

TEST(RecallLevel, NewRules)
{
    const QString single = u"Surprise twist: every try brings a random one you have already met."_s;
    const std::map<int, QStringList> cases{
        {1, {}},
        {4, {u"Pictures: remember the pictures, then pick them out."_s}},
        {7, {u"In order: pick them in the order you saw them. Right one, wrong place: half a miss."_s}},
        {9, {u"One at a time: each one shows on its own, then is gone."_s}},
        {11, {u"Look-alikes: the wrong words look like the right ones. Read carefully."_s}},
        {17, {u"Distraction: answer a quick sum before you pick."_s}},
        {19, {single}},
        {26, {}},
        {34, {}},
        {41, {u"Double surprise: every try brings 2 random twists at once."_s}},
        {97, {}},
    };
    for (const auto &[level, rules] : cases) {
        EXPECT_EQ(stdStrings(RecallLevel::of(level).newRules()), stdStrings(rules)) << "level " << level;
    }
    int lines = 0;
    for (int level = 1; level <= 100; ++level) {
        lines += static_cast<int>(RecallLevel::of(level).newRules().size());
    }
    // The map above has seven levels with one line each: 4, 7, 9, 11, 17, 19 and 41. The total
    // catches a rule announced at a level that the map does not list.
    EXPECT_EQ(lines, 7);
}

TEST(RecallLevel, StudyTimes)
{
    // Some values are others times 0.85: 3655 is 4300 × 0.85, and 6286 is 8700 × 0.85 × 0.85 =
    // 6285.75 rounded. For 9800 the exact product is 7080.5, right on the rounding edge, so the
    // smallest floating-point error decides between 7080 and 7081.
    const std::map<int, int> cases{
        {1, 4300},
        {4, 3655},
        {20, 8700},
        {21, 5525},
        {24, 6286},
        {30, 8330},
        // 9800 × 0.85 × 0.85 lands on 7081 only when multiplied in this order.
        {35, 7081},
        {42, 7081},
        {45, 7081},
        {100, 7800},
    };
    for (const auto &[level, ms] : cases) {
        EXPECT_EQ(RecallLevel::of(level).studyMs(), ms) << "level " << level;
    }
}

TEST(RecallLevel, RandomPoolsAndDraws)
{
    EXPECT_EQ(RecallLevel::of(19).randomPool(), (RecallTwists{oneByOne, inOrder, interference}));
    EXPECT_EQ(RecallLevel::of(26).randomPool(), (RecallTwists{interference}));
    EXPECT_EQ(RecallLevel::of(97).randomPool(), RecallTwists{});
    // Interference is introduced at level 17, so level 9 cannot draw it yet, and oneByOne, new at
    // this very level, is not in the pool either.
    EXPECT_EQ(RecallLevel::of(9).randomPool(), (RecallTwists{inOrder}));

    ScriptedRandom swapFirst{0, 0};
    // The pool is oneByOne, inOrder, interference. Draw 0 at index 2 makes it interference,
    // inOrder, oneByOne, and draw 0 at index 1 makes it inOrder, interference, oneByOne; the level
    // takes the first two.
    EXPECT_EQ(RecallLevel::of(41).rollTwists(swapFirst), (RecallTwists{inOrder, interference}));
    ScriptedRandom keep{2, 1};
    EXPECT_EQ(RecallLevel::of(19).rollTwists(keep), (RecallTwists{oneByOne}));
    ScriptedRandom none{};
    // This level has three twists of its own and no surprises, so the empty script is enough.
    EXPECT_EQ(RecallLevel::of(97).rollTwists(none), (RecallTwists{inOrder, oneByOne, interference}));
    EXPECT_EQ(none.remaining(), 0);

    for (unsigned seed = 1; seed <= 100; ++seed) {
        SeededLevelRandom random(seed);
        for (int level = 1; level <= 100; ++level) {
            const RecallLevel row = RecallLevel::of(level);
            const RecallTwists pool = row.randomPool();
            const RecallTwists rolled = row.rollTwists(random);
            ASSERT_EQ(rolled.size(), row.twists.size() + static_cast<std::size_t>(row.surpriseCount)) << level;
            // The level's own twists come first in the result, so only the tail after them has to
            // come from the pool.
            for (auto it = rolled.begin() + static_cast<long>(row.twists.size()); it != rolled.end(); ++it) {
                EXPECT_TRUE(holds(pool, *it)) << level;
            }
            // No twist may appear twice, whether drawn twice or drawn on top of one the level
            // already has.
            EXPECT_EQ(std::set<RecallTwist>(rolled.begin(), rolled.end()).size(), rolled.size()) << level;
        }
    }
}

TEST(RecallLevel, SumFollowsItsDraws)
{
    // a = 3 + 2, b = 3 + 5; the options [13, 14, 12] are shuffled from the last one down.
    ScriptedRandom random{2, 5, 0, 0};
    const RecallSum sum = RecallLevel::makeSum(random);
    EXPECT_EQ(sum.text, u"5 + 8 = ?"_s);
    EXPECT_EQ(sum.answer, 13);
    // Draw 0 at index 2 turns 13, 14, 12 into 12, 14, 13, and draw 0 at index 1 turns that into
    // 14, 12, 13.
    EXPECT_EQ(sum.options, (std::vector<int>{14, 12, 13}));
    EXPECT_EQ(random.remaining(), 0);

    for (unsigned seed = 1; seed <= 2000; ++seed) {
        SeededLevelRandom seeded(seed);
        const RecallSum drawn = RecallLevel::makeSum(seeded);
        ASSERT_EQ(drawn.options.size(), 3u);
        EXPECT_EQ(std::set<int>(drawn.options.begin(), drawn.options.end()).size(), 3u);
        EXPECT_TRUE(holds(drawn.options, drawn.answer));
        // Both terms lie between 3 and 9, so the sum runs from 3 + 3 to 9 + 9.
        EXPECT_TRUE(drawn.answer >= 6 && drawn.answer <= 18);
        // Cuts off the four characters " = ?" so that only the two terms are left.
        const QStringList terms = drawn.text.chopped(4).split(u" + "_s);
        ASSERT_EQ(terms.size(), 2) << drawn.text.toStdString();
        EXPECT_TRUE(drawn.text.endsWith(u" = ?"_s));
        EXPECT_TRUE(terms[0].toInt() >= 3 && terms[0].toInt() <= 9);
        EXPECT_TRUE(terms[1].toInt() >= 3 && terms[1].toInt() <= 9);
        EXPECT_EQ(terms[0].toInt() + terms[1].toInt(), drawn.answer);
    }
}

TEST(RecallLevel, WordRoundTakesTheShuffledListInOrder)
{
    ScriptedRandom random{};
    // The whole list of 56 words is shuffled, not just the part that is used. The first three
    // words become the targets and the next three the wrong choices.
    random.addKeepOrder(56);
    random.add({0}); // the options' first draw swaps the last distractor to the front
    // Draw 0 has already settled the last of the six options, so what remains is a shuffle of
    // five. VELOCITY and QUANTUM have changed places.
    random.addKeepOrder(5);
    const RecallRound round = RecallLevel::of(1).makeRound(random);
    EXPECT_EQ(round.targets, (QStringList{u"QUANTUM"_s, u"NEBULA"_s, u"SYNAPSE"_s}));
    EXPECT_EQ(round.options,
        (QStringList{u"VELOCITY"_s, u"NEBULA"_s, u"SYNAPSE"_s, u"HORIZON"_s, u"CRYSTAL"_s, u"QUANTUM"_s}));
    EXPECT_EQ(random.remaining(), 0);
}

TEST(RecallLevel, LookalikeRoundDrawsGroupsThenDistractorsAround)
{
    ScriptedRandom random{};
    // The words inside each group are shuffled before the groups themselves. The first word of a
    // group becomes its target and the second its first look-alike, so the swap makes PLANK the
    // target while PLANE stays the wrong choice.
    random.add({0, 2, 1}); // group 1: PLANET and PLANK change places
    for (int group = 1; group < 20; ++group) {
        random.addKeepOrder(4);
    }
    // Draw 1 at index 19 swaps the last group with the second, which brings in BOTTLE and sends
    // the STONE group to the end. The remaining 19 groups then keep their places.
    random.add({1}); // the last group moves to second place
    random.addKeepOrder(19);
    random.addKeepOrder(8);
    const RecallLevel level = RecallLevel::of(11); // 4 look-alike items from 8 choices
    const RecallRound round = level.makeRound(random);
    EXPECT_EQ(round.targets, (QStringList{u"PLANK"_s, u"BOTTLE"_s, u"BRAIN"_s, u"LIGHT"_s}));
    EXPECT_EQ(round.options,
        (QStringList{
            u"PLANK"_s, u"BOTTLE"_s, u"BRAIN"_s, u"LIGHT"_s, u"PLANE"_s, u"BATTLE"_s, u"TRAIN"_s, u"NIGHT"_s}));
    EXPECT_EQ(random.remaining(), 0);

    // 5 items from 9 choices: four groups give a distractor, the fifth none.
    ScriptedRandom keep{};
    for (int group = 0; group < 20; ++group) {
        keep.addKeepOrder(4);
    }
    keep.addKeepOrder(20);
    keep.addKeepOrder(9);
    const RecallRound five = RecallLevel::of(16).makeRound(keep);
    EXPECT_EQ(five.targets, (QStringList{u"PLANET"_s, u"STONE"_s, u"BRAIN"_s, u"LIGHT"_s, u"CLOCK"_s}));
    // 9 - 5 = 4 wrong choices are dealt one per group in the order of the targets, so they run out
    // before CLOCK's group.
    EXPECT_EQ(five.options.mid(5), (QStringList{u"PLANE"_s, u"STORE"_s, u"TRAIN"_s, u"NIGHT"_s}));
}

// Returns the index of the first group that holds the word, or -1 when none does. The caller
// compares group sets, so a stray option gives -1 and fails to match the targets' groups.
int groupOf(const QString &word)
{
    const QList<QStringList> &groups = recallLookalikeGroups();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups[i].contains(word)) {
            return i;
        }
    }
    return -1;
}

TEST(RecallLevel, RoundsOverManySeeds)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SeededLevelRandom random(seed);
        for (int level = 1; level <= 100; ++level) {
            const RecallLevel row = RecallLevel::of(level);
            const RecallRound round = row.makeRound(random);
            SCOPED_TRACE(level);
            ASSERT_EQ(round.targets.size(), row.items);
            ASSERT_EQ(round.options.size(), row.choices);
            EXPECT_EQ(QSet<QString>(round.options.begin(), round.options.end()).size(), row.choices);
            for (const QString &target : round.targets) {
                EXPECT_TRUE(round.options.contains(target));
            }
            // For look-alike rows this falls through to the word list, but it is not used there:
            // those rows are checked by group below.
            const QStringList &source = row.mode == RecallMode::pictures ? recallPictureNames() : recallWords();
            if (row.mode != RecallMode::lookalike) {
                for (const QString &option : round.options) {
                    EXPECT_TRUE(source.contains(option));
                }
                continue;
            }
            std::set<int> targetGroups;
            for (const QString &target : round.targets) {
                targetGroups.insert(groupOf(target));
            }
            // As many groups as targets means that no two targets look alike, so a target never
            // doubles as another one's decoy.
            EXPECT_EQ(targetGroups.size(), static_cast<std::size_t>(row.items));
            for (const QString &option : round.options) {
                // A wrong choice must come from the group of some target; a word from any other
                // group would resemble nothing that was shown.
                EXPECT_TRUE(targetGroups.count(groupOf(option))) << option.toStdString();
            }
        }
    }
}

TEST(RecallLevel, Texts)
{
    EXPECT_EQ(label(RecallMode::words), u"Words"_s);
    EXPECT_EQ(label(RecallMode::pictures), u"Pictures"_s);
    EXPECT_EQ(label(RecallMode::lookalike), u"Look-alike words"_s);
    // Words mode has no rule text, which fits level 1 announcing no new rule.
    EXPECT_EQ(rule(RecallMode::words), QString());
    EXPECT_EQ(label(oneByOne), u"One at a time"_s);
    EXPECT_EQ(label(inOrder), u"In order"_s);
    EXPECT_EQ(label(interference), u"Distraction"_s);
    // memberName() gives the enumerator's own spelling, while label() gives the text for display.
    EXPECT_EQ(memberName(RecallMode::lookalike), u"lookalike"_s);
    EXPECT_EQ(memberName(interference), u"interference"_s);
}

} // namespace
