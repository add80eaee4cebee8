/*
 * Checks how CognitiveEngine turns game results into levels, a bounded history and scores. Results
 * enter through record, load or rebuild; both kinds of record reach the history, but only an
 * adjusting one moves a level. Scores of games and domains, the training index and the weekly
 * trend are worked out from that history, so most of those tests add unadjusted results at chosen
 * times before the fixed start of the test clock.
 */
#include "services/cognitive_engine.h"

#include "brain_fixtures.h"
#include "test_environment.h"

using namespace Qt::StringLiterals;
using G = CognitiveGameType;
using D = CognitiveDomain;

namespace {

class CognitiveEngineTest : public TestEnvironment
{
protected:
    QDateTime minutesAgo(int minutes) const { return defaultStart().addSecs(-60 * minutes); }
    // Recorded without adjusting, so these results feed the history and the scores while the
    // levels stay as they are.
    void add(G game, int score, const QDateTime &at) { engine.record(resultOf(game, score, at), false); }

    CognitiveEngine engine;
};

TEST_F(CognitiveEngineTest, RecordMovesTheLevelByScoreAndAccuracy)
{
    struct Case
    {
        std::optional<double> start; // none: the game has no level yet
        int score;
        double accuracy;
        // The exact level after the result, with its fraction.
        double level;
        // The difference of the rounded levels, not of the exact ones: 10.3 to 10.8 counts as 10
        // to 11 and gives 1, while 4.0 to 3.5 rounds back to 4 and gives 0.
        int change;
    };
    // The rows fit one rule. A game without a level starts at 4; the level moves by (score - 700)
    // / 300, held between -1.5 and 1, and drops a further 0.5 when accuracy is below 0.5. The
    // result stays within 1 to 20. For example, score 100 with accuracy 0.3 gives -1.5 - 0.5, so 4
    // becomes 2.
    const std::vector<Case> cases{
        {{}, 1000, 1.0, 5.0, 1},
        {{}, 850, 1.0, 4.5, 1},
        {{}, 700, 1.0, 4.0, 0},
        {{}, 550, 1.0, 3.5, 0},
        {{}, 100, 0.3, 2.0, -2},
        {{}, 1300, 1.0, 5.0, 1},
        {{}, 0, 1.0, 2.5, -1},
        {{}, 700, 0.5, 4.0, 0},
        {{}, 700, 0.49, 3.5, 0},
        {{}, 0, 0.0, 2.0, -2},
        {20.0, 1000, 1.0, 20.0, 0},
        {1.0, 0, 0.0, 1.0, 0},
        {19.6, 1000, 1.0, 20.0, 0},
        {2.4, 100, 1.0, 1.0, -1},
        {10.0, 790, 1.0, 10.3, 0},
        {10.3, 850, 1.0, 10.8, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.value_or(0) << " " << c.score << " " << c.accuracy);
        Json levels = Json::object();
        if (c.start)
            levels["stroop"] = *c.start;
        // Loading replaces both history and levels, so each case starts fresh and ends with
        // exactly one result.
        engine.load({}, levels);
        CognitiveGameResult result = resultOf(G::stroop, c.score, defaultStart(), c.accuracy);
        EXPECT_EQ(engine.record(result, true), c.change);
        // The JSON form is rounded to two decimals. The narrow tolerance works because no expected
        // level in the table has more than one.
        EXPECT_NEAR(engine.levelsToJson()["stroop"].get<double>(), c.level, 1e-9);
        EXPECT_EQ(engine.history().size(), 1);
    }
}

TEST_F(CognitiveEngineTest, UnadjustedResultIsKeptWithoutALevel)
{
    EXPECT_EQ(engine.record(resultOf(G::flanker, 1000, defaultStart()), false), 0);
    EXPECT_EQ(engine.history().size(), 1);
    EXPECT_EQ(engine.levelsToJson(), Json::object());
    // A game without a stored level answers with the starting level 4, though nothing is written
    // for it.
    EXPECT_EQ(engine.levelFor(G::flanker), 4);
}

TEST_F(CognitiveEngineTest, LevelsKeepFirstEntryOrderAndTwoDecimals)
{
    engine.record(resultOf(G::nBack, 850, defaultStart()), true);
    engine.record(resultOf(G::stroop, 1000, defaultStart()), true);
    // The second nBack result adds 50 / 300 to 4.5, which is written as 4.67 and rounds to level
    // 5. The game keeps its first place because an update does not move its entry.
    engine.record(resultOf(G::nBack, 750, defaultStart()), true);
    EXPECT_EQ(json::dump(engine.levelsToJson()), uR"({"nBack":4.67,"stroop":5.0})"_s);
    EXPECT_EQ(engine.levelFor(G::nBack), 5);
    EXPECT_EQ(engine.levelFor(G::reactionTest), 4);
}

TEST_F(CognitiveEngineTest, LoadSortsHistoryAndReadsLevelsTotally)
{
    engine.load({resultOf(G::stroop, 1, minutesAgo(1)), resultOf(G::sart, 2, minutesAgo(3)),
                    resultOf(G::nBack, 3, minutesAgo(2))},
        Json::parse(R"({"digitSpan":25,"flanker":"7","chess":9,"sart":0.2,"nBack":5.16666,"stroop":null})"));
    QList<int> scores;
    for (const auto &r : engine.history())
        scores.append(r.score);
    EXPECT_EQ(scores, (QList<int>{2, 3, 1}));
    // Numbers are brought into range and rounded: 25 becomes 20, 0.2 becomes 1 and 5.16666 becomes
    // 5.17. The text "7", the null and the unknown game are skipped without harming their
    // neighbours.
    EXPECT_EQ(json::dump(engine.levelsToJson()), uR"({"digitSpan":20.0,"sart":1.0,"nBack":5.17})"_s);
    EXPECT_EQ(engine.levelFor(G::flanker), 4);
    EXPECT_EQ(engine.levelFor(G::digitSpan), 20);

    // Loading nothing clears what the earlier load left behind.
    engine.load({}, Json::object());
    EXPECT_TRUE(engine.history().isEmpty());
    EXPECT_EQ(engine.levelsToJson(), Json::object());
}

TEST_F(CognitiveEngineTest, TrimDropsTheOldestOfTheCrowdedGameWhereverItStands)
{
    add(G::stroop, 1, minutesAgo(100));
    add(G::flanker, 999, minutesAgo(99));
    for (int i = 2; i <= 30; ++i)
        add(G::stroop, i, minutesAgo(100 - i));
    ASSERT_EQ(engine.history().size(), 31);
    // This is the thirty-first stroop result, one more than a game may keep. The oldest stroop
    // goes and the flanker result, second in time until now, moves to the front; dropping the
    // first entry blindly would give the same count only by luck if that entry were another
    // game's.
    add(G::stroop, 31, minutesAgo(1));
    const auto history = engine.history();
    ASSERT_EQ(history.size(), 31);
    EXPECT_EQ(history[0].gameType, G::flanker);
    EXPECT_EQ(history[1].score, 2);
    EXPECT_EQ(engine.resultsFor(G::stroop).size(), 30);
}

TEST_F(CognitiveEngineTest, LoadKeepsNewestThirtyOfOneGame)
{
    QList<CognitiveGameResult> stored;
    // 7919 shares no factor with 450, so the remainders run through 0 to 449 once each in mixed
    // order. A higher score also means a later time, which makes 420 to 449 the newest thirty.
    for (int i = 0; i < 450; ++i)
        stored.append(resultOf(G::reactionTest, (i * 7919) % 450, minutesAgo(1000 - (i * 7919) % 450)));
    engine.load(stored, Json::object());
    const auto history = engine.history();
    ASSERT_EQ(history.size(), 30);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(history[i].score, 420 + i);
}

TEST_F(CognitiveEngineTest, HistoryJsonRoundTripsThroughLoad)
{
    engine.record(resultOf(G::memoryGrid, 640, minutesAgo(5)), true);
    engine.record(resultOf(G::sart, 880, minutesAgo(2)), true);
    const Json stored = engine.historyToJson();
    ASSERT_EQ(stored.size(), 2u);
    QList<CognitiveGameResult> read;
    for (const Json &entry : stored)
        read.append(CognitiveGameResult::fromJson(entry));
    CognitiveEngine copy;
    copy.load(read, engine.levelsToJson());
    // The comparison is exact, which holds for the levels because 3.8 and 4.6 lose nothing when
    // written with two decimals.
    EXPECT_EQ(copy.history(), engine.history());
    EXPECT_EQ(copy.levelsToJson(), engine.levelsToJson());
}

TEST_F(CognitiveEngineTest, RebuildReplaysRecordsFromEmpty)
{
    engine.record(resultOf(G::digitSpan, 1000, minutesAgo(50)), true);
    // The earlier digitSpan result and its level must vanish. Of the two stroop records only the
    // first adjusts, so stroop goes from 4 to 5 and stays there, while 400 points take flanker
    // from 4 to 3.
    engine.rebuild({{true, resultOf(G::stroop, 1000, minutesAgo(3))}, {false, resultOf(G::stroop, 1000, minutesAgo(2))},
        {true, resultOf(G::flanker, 400, minutesAgo(1))}});
    EXPECT_EQ(engine.history().size(), 3);
    EXPECT_EQ(json::dump(engine.levelsToJson()), uR"({"stroop":5.0,"flanker":3.0})"_s);
}

TEST_F(CognitiveEngineTest, GameScoresAverageTheLastTenBeforeAnInstant)
{
    EXPECT_EQ(engine.gameScore(G::stroop), std::nullopt);
    for (int i = 1; i <= 12; ++i)
        add(G::stroop, i * 10, minutesAgo(20 - i));
    add(G::flanker, 999, minutesAgo(1));
    EXPECT_DOUBLE_EQ(*engine.gameScore(G::stroop), 75.0); // 30 .. 120
    // The instant itself is left out: the result with score 40 was completed exactly 16 minutes
    // ago and does not count.
    EXPECT_DOUBLE_EQ(*engine.gameScore(G::stroop, PreciseDateTime::fromDateTime(minutesAgo(16))), 20.0); // 10, 20, 30
    EXPECT_EQ(engine.gameScore(G::stroop, PreciseDateTime::fromDateTime(minutesAgo(19))), std::nullopt);

    const auto scores = engine.gameScores();
    // Games that were not played are listed too, with an empty score, and the entries follow
    // skillMapOrder.
    ASSERT_EQ(scores.size(), 13);
    auto it = scores.begin();
    for (G game : CognitiveEngine::skillMapOrder())
        EXPECT_EQ((it++)->first, game);
    EXPECT_EQ(*scores.find(G::flanker), 999.0);
    EXPECT_EQ(*scores.find(G::nBack), std::nullopt);
}

TEST_F(CognitiveEngineTest, SkillMapOrderGroupsByDomain)
{
    const std::array<G, 13> expected{G::stroop, G::flanker, G::objectTracking, G::sart, G::nBack, G::memoryGrid,
        G::digitSpan, G::wordRecall, G::reactionTest, G::schulteTable, G::mentalMath, G::logicPatterns,
        G::stellwickConnections};
    EXPECT_EQ(CognitiveEngine::skillMapOrder(), expected);
}

TEST_F(CognitiveEngineTest, DomainScoresFollowTheirWindow)
{
    EXPECT_EQ(engine.domainScore(D::memory), std::nullopt);
    add(G::digitSpan, 600, minutesAgo(30));
    EXPECT_EQ(engine.domainScore(D::memory), 600.0);
    add(G::memoryGrid, 800, minutesAgo(20));
    add(G::wordRecall, 1000, minutesAgo(10));
    add(G::stroop, 100, minutesAgo(5));

    struct Case
    {
        DomainScoreQuery query;
        std::optional<double> score;
    };
    const auto at = [&](int minutes) { return PreciseDateTime::fromDateTime(minutesAgo(minutes)); };
    // The memory results are 600, 800 and 1000 at 30, 20 and 10 minutes ago; the later stroop
    // result must not count. A window takes the newest ones, so 2 gives (800 + 1000) / 2 = 900,
    // and a window of 0 gives no score instead of a division by zero.
    const std::vector<Case> cases{
        {{}, 800.0},
        {{.window = 2}, 900.0},
        {{.window = 1}, 1000.0},
        {{.window = 0}, std::nullopt},
        {{.since = at(20)}, 900.0}, // at or after
        {{.before = at(20)}, 600.0}, // strictly earlier
        {{.before = at(10), .since = at(20)}, 800.0},
        {{.before = at(30)}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(engine.domainScore(D::memory, c.query), c.score);

    const auto scores = engine.domainScores();
    QList<D> order;
    for (const auto &[domain, score] : scores)
        order.append(domain);
    EXPECT_EQ(order, (QList<D>{D::vorez, D::memory, D::speed, D::logic}));
    EXPECT_EQ(*scores.find(D::vorez), 100.0);
    EXPECT_EQ(engine.resultsIn(D::memory).size(), 3);
}

TEST_F(CognitiveEngineTest, WeakestDomainPrefersTheEarlierOnTies)
{
    EXPECT_EQ(engine.weakestDomain(), std::nullopt);
    add(G::mentalMath, 300, minutesAgo(4));
    EXPECT_EQ(engine.weakestDomain(), D::logic);
    add(G::wordRecall, 600, minutesAgo(3));
    add(G::nBack, 600, minutesAgo(2));
    add(G::schulteTable, 600, minutesAgo(1));
    add(G::mentalMath, 1000, minutesAgo(1)); // logic now 650
    // Three domains tie at 600. The memory result was recorded first, yet the answer follows the
    // fixed order of the domains and not the order of play.
    EXPECT_EQ(engine.weakestDomain(), D::vorez);
}

TEST_F(CognitiveEngineTest, TrainingIndexRoundsTheMeanOfScoredDomains)
{
    EXPECT_EQ(engine.trainingIndexAt(), std::nullopt);
    add(G::stroop, 600, minutesAgo(10));
    add(G::digitSpan, 601, minutesAgo(5));
    EXPECT_EQ(engine.trainingIndexAt(), 601); // 600.5 rounds away from zero
    add(G::reactionTest, 900, minutesAgo(1));
    // The mean of 600, 601 and 900 is 700.33. Domains without results are left out of the mean;
    // counting them as 0 would pull the index down.
    EXPECT_EQ(engine.trainingIndexAt(), 700);
    EXPECT_EQ(engine.trainingIndexAt(PreciseDateTime::fromDateTime(minutesAgo(1))), 601);
    EXPECT_EQ(engine.trainingIndexAt(PreciseDateTime::fromDateTime(minutesAgo(10))), std::nullopt);
}

// Both weeks include their first instant and exclude their last, so a result exactly one week old
// belongs to the recent week alone. Without results in either one of them there is no trend.
TEST_F(CognitiveEngineTest, TrendComparesTheLastWeekWithTheWeekBefore)
{
    const qint64 week = 7 * 24 * 3600;
    add(G::stroop, 500, defaultStart().addSecs(-2 * week - 1)); // too old for both
    add(G::stroop, 600, defaultStart().addSecs(-2 * week)); // previous week, first instant
    add(G::flanker, 700, defaultStart().addSecs(-week - 60));
    EXPECT_EQ(engine.domainTrend(D::vorez), std::nullopt); // nothing recent
    add(G::sart, 800, defaultStart().addSecs(-week)); // recent week, first instant
    add(G::nBack, 900, defaultStart().addSecs(-60));
    EXPECT_EQ(engine.domainTrend(D::vorez), 200.0); // 850 - 650
    EXPECT_EQ(engine.domainTrend(D::memory), std::nullopt);

    // advance takes milliseconds. A week later the two recent results have moved into the previous
    // week and the recent one is empty, so the trend vanishes although no result was removed.
    clock->advance(week * 1000);
    EXPECT_EQ(engine.domainTrend(D::vorez), std::nullopt);
}

} // namespace
