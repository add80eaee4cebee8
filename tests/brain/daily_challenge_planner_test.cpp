/*
 * Checks how four daily games are chosen from the play history, and how finished results are
 * summed up in words. play() records results in the fixture's engine, and the planner combines
 * that history with a generator seeded from the date. The engine keeps its history for the length
 * of a test, so the order and age of the play() calls shape the plan. Some tests repeat the draws
 * with a second generator, which makes the number and order of draws part of the checked
 * behaviour.
 */
#include "services/daily_challenge_planner.h"

#include "brain_fixtures.h"
#include "services/cognitive_engine.h"
#include "services/seeded_random.h"
#include "test_environment.h"

using G = CognitiveGameType;
using D = CognitiveDomain;

namespace {

// The order inside the rows matters, because a drawn index is turned into a game through them. The
// memory game wordRecall and the logic games are not candidates.
const QList<G> speedRow{G::reactionTest, G::schulteTable};
const QList<G> vorezRow{G::stroop, G::flanker, G::sart, G::objectTracking, G::nBack};
const QList<G> memoryRow{G::memoryGrid, G::digitSpan};

class DailyChallengePlannerTest : public TestEnvironment
{
protected:
    QDateTime daysAgo(int days) const { return defaultStart().addDays(-days); }
    // Passing true lets the score move the game's level, so a play can change the levels in a plan
    // as well as the choice of games.
    void play(G game, int score, const QDateTime &at) { engine.record(resultOf(game, score, at), true); }
    quint64 todaysSeed() const { return DailyChallengePlanner::seedFor(defaultStart().date()); }

    CognitiveEngine engine;
};

TEST_F(DailyChallengePlannerTest, SeedIsTheDateAsANumber)
{
    // The digits are year, month and day: 2025 * 10000 + 3 * 100 + 3 = 20250303.
    EXPECT_EQ(DailyChallengePlanner::seedFor(QDate(2025, 3, 3)), 20250303u);
    EXPECT_EQ(DailyChallengePlanner::seedFor(QDate(1999, 12, 31)), 19991231u);
}

TEST_F(DailyChallengePlannerTest, NewUserPlanDrawsOncePerPickInOrder)
{
    SeededRandom random(todaysSeed());
    const DailyChallengePlan plan = DailyChallengePlanner::build(engine, random);

    // Every candidate is unplayed, so each pick is a draw among all that remain of its row.
    SeededRandom replay(todaysSeed());
    const G speed = speedRow[replay.below(2)];
    const G vorez = vorezRow[replay.below(5)];
    const G memory = memoryRow[replay.below(2)];
    // With two speed games, the second pick can only be the one the first draw left over.
    const G second = speedRow[1 - speedRow.indexOf(speed)];
    // A single remaining candidate still uses up a draw. Without this call the replay generator
    // would be one step behind.
    EXPECT_EQ(replay.below(1), 0);
    // Equal next values show that both generators have advanced by the same number of steps.
    EXPECT_EQ(random.next(), replay.next()) << "the plan used another number of draws";

    EXPECT_EQ(plan.priorityDomain, D::speed);
    // The extra game of the priority domain is drawn last but placed third, ahead of the memory
    // game.
    EXPECT_EQ(plan.games, (QList<G>{speed, vorez, second, memory}));
    QList<G> levelGames;
    for (const auto &[game, level] : plan.levels) {
        levelGames.append(game);
        EXPECT_EQ(level, 4);
    }
    // Iterating the levels must give the games in plan order, not sorted by type.
    EXPECT_EQ(levelGames, plan.games);
}

TEST_F(DailyChallengePlannerTest, TodaysPlanRepeatsForTheSameDayAndHistory)
{
    play(G::flanker, 800, daysAgo(2));
    const DailyChallengePlan first = engine.buildDailyChallenge();
    clock->advance(10 * 3600 * 1000); // still the same day
    EXPECT_EQ(engine.buildDailyChallenge(), first);
    SeededRandom random(todaysSeed());
    // A fresh generator with today's seed gives the same plan, so the engine's own call adds no
    // other source of chance.
    EXPECT_EQ(DailyChallengePlanner::build(engine, random), first);
}

TEST_F(DailyChallengePlannerTest, PriorityIsTheFirstUnscoredOrLowestPlannedDomain)
{
    struct Case
    {
        std::optional<int> speed, vorez, memory;
        D priority;
    };
    // An empty value means that domain was not played. A missing score beats any number, as in
    // 700, none, 600, which gives vorez. Ties go to the earlier of speed, vorez and memory, so
    // 640, 650, 640 gives speed.
    const std::vector<Case> cases{
        {{}, {}, {}, D::speed},
        {700, {}, 600, D::vorez},
        {700, 650, {}, D::memory},
        {700, 650, 650, D::vorez},
        {640, 650, 640, D::speed},
        {900, 800, 500, D::memory},
        {700, 700, 700, D::speed},
    };
    for (const Case &c : cases) {
        // The engine is shared by all cases, so history and levels from the previous one have to
        // be cleared first.
        engine.load({}, Json::object());
        play(G::mentalMath, 1, daysAgo(1)); // logic is never the priority
        if (c.speed)
            play(G::schulteTable, *c.speed, daysAgo(1));
        if (c.vorez)
            play(G::nBack, *c.vorez, daysAgo(1));
        if (c.memory)
            play(G::digitSpan, *c.memory, daysAgo(1));
        const DailyChallengePlan plan = engine.buildDailyChallenge();
        EXPECT_EQ(plan.priorityDomain, c.priority) << int(c.priority);
        const QList<G> &row = c.priority == D::speed ? speedRow : c.priority == D::vorez ? vorezRow : memoryRow;
        // The third slot holds the second game of the priority domain, and a count of 1 shows it
        // does not repeat the first.
        EXPECT_TRUE(row.contains(plan.games[2]));
        EXPECT_EQ(plan.games.count(plan.games[2]), 1);
    }
}

TEST_F(DailyChallengePlannerTest, LeastRecentlyPlayedCandidateWins)
{
    play(G::reactionTest, 600, daysAgo(1));
    play(G::schulteTable, 650, daysAgo(40)); // long ago beats yesterday
    // Leaves nBack as the one unplayed vorez game.
    for (G game : {G::stroop, G::flanker, G::sart, G::objectTracking})
        play(game, 900, daysAgo(1));
    play(G::memoryGrid, 900, daysAgo(3));
    play(G::digitSpan, 950, daysAgo(5));
    // speed is lowest (625), so it gets the second game; nBack was never played.
    const DailyChallengePlan plan = engine.buildDailyChallenge();
    EXPECT_EQ(plan.priorityDomain, D::speed);
    // In speed, 40 days ago comes before yesterday, and reactionTest then fills the extra slot. In
    // memory, digitSpan at five days comes before memoryGrid at three.
    EXPECT_EQ(plan.games, (QList<G>{G::schulteTable, G::nBack, G::reactionTest, G::digitSpan}));
    EXPECT_EQ(*plan.levels.find(G::schulteTable), 4);
    EXPECT_EQ(*plan.levels.find(G::reactionTest), 4);
    // One score of 950 lifts the level from 4 to 5, while 600 and 650 leave the speed games at 4.
    EXPECT_EQ(*plan.levels.find(G::digitSpan), 5);
}

TEST_F(DailyChallengePlannerTest, TieAmongEarliestIsDrawnFromThoseOnly)
{
    const QDateTime old = daysAgo(9);
    play(G::stroop, 700, old);
    play(G::objectTracking, 700, old);
    play(G::flanker, 700, daysAgo(2));
    play(G::sart, 700, daysAgo(1));
    play(G::nBack, 700, daysAgo(1));
    play(G::reactionTest, 800, daysAgo(1));
    play(G::schulteTable, 800, daysAgo(1));
    play(G::memoryGrid, 800, daysAgo(1));
    play(G::digitSpan, 800, daysAgo(1));
    // vorez is lowest: its two picks are the two tied at the earliest time, in a seeded order.
    for (int day = 0; day < 5; ++day) {
        // Each day gives another seed over the same history, so the order of the tied games may
        // differ. The checks therefore ask only that both are picked, once each.
        clock->set(defaultStart().addDays(day));
        const DailyChallengePlan plan = engine.buildDailyChallenge();
        EXPECT_EQ(plan.priorityDomain, D::vorez);
        const QList<G> tied{G::stroop, G::objectTracking};
        EXPECT_TRUE(tied.contains(plan.games[1]));
        EXPECT_TRUE(tied.contains(plan.games[2]));
        EXPECT_NE(plan.games[1], plan.games[2]);
        EXPECT_TRUE(speedRow.contains(plan.games[0]));
        EXPECT_TRUE(memoryRow.contains(plan.games[3]));
    }
}

TEST(ChallengeInsight, TextsAsWorded)
{
    const QDateTime at(QDate(2025, 3, 3), QTime(9, 0));
    // The name is replaced because the text quotes the result's own gameName, not the display name
    // of its type.
    const auto named = [&](G game, int score, const QString &name) {
        CognitiveGameResult result = resultOf(game, score, at);
        result.gameName = name;
        return result;
    };
    using namespace Qt::StringLiterals;
    struct Case
    {
        QList<CognitiveGameResult> results;
        QString text;
    };
    // A score of 850 counts as moving up and 849 does not, so 850, 851, 900 and 849 give three
    // games. Results from a single domain leave out the sentence about room to grow. When all
    // scores are 500, the strongest domain is the one played first, and the other is named as
    // having room to grow.
    const std::vector<Case> cases{
        {{}, u"Play the daily challenge to start building your cognitive profile."_s},
        {{named(G::digitSpan, 910, u"Digit Span Recall"_s), named(G::reactionTest, 640, u"Reaction Test"_s),
             named(G::stroop, 720, u"Stroop"_s), named(G::memoryGrid, 700, u"Memory Grid"_s)},
            u"Memory was your strongest domain today (910 in Digit Span Recall). Speed has the most room to grow, so "
            u"tomorrow's lineup will lean into it. One game moved up a level."_s},
        {{named(G::stroop, 850, u"A"_s), named(G::flanker, 851, u"Arrow Vorez (Flanker)"_s),
             named(G::sart, 900, u"SART"_s), named(G::nBack, 849, u"N-Back"_s)},
            u"Vorez was your strongest domain today (900 in SART). 3 games moved up a level."_s},
        {{named(G::reactionTest, 500, u"First"_s), named(G::schulteTable, 500, u"Second"_s),
             named(G::digitSpan, 500, u"Third"_s)},
            u"Speed was your strongest domain today (500 in First). Memory has the most room to grow, so tomorrow's "
            u"lineup will lean into it. Levels adjust after every game to stay just hard enough."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CognitiveEngine::challengeInsight(c.results), c.text);
}

} // namespace
