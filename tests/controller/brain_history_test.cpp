/*
 * Covers how a device without game history fetches its past results from the back end.
 * restoreCognitiveHistoryIfEmpty() asks only when there is a user and the local history is empty,
 * turns the logs into results for the engine and the storage, and does not ask again once a fetch
 * has succeeded. Tests script the history reply before the call that consumes it, and count
 * requests to tell a skipped restore from an empty one.
 */
#include "await.h"
#include "brain_fixture.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

using Game = CognitiveGameType;

const QString brainHistoryPath = u"/api/brain/history"_s;

// Logs as the back end keeps them; the clock stands at 2025-03-03 09:00 local time.
Json serverLogs()
{
    return Json::array({
        Json{{"gameType", "stroop"}, {"score", 1000}, {"accuracy", 1.0}, {"reactionTimeMs", 500}, {"difficulty", 4},
            {"xpEarned", 30}, {"calibration", "full"}, {"createdAt", "2025-03-01T10:00:00"}},
        Json{{"gameType", "memoryGrid"}, {"score", 1000}, {"accuracy", 1.0}, {"difficulty", 4}, {"xpEarned", 30},
            {"calibration", "profile"}, {"createdAt", "2025-03-02T10:00:00"}},
        Json{{"gameType", "flanker"}, {"score", 100}, {"calibration", "none"}, {"createdAt", "2025-03-02T11:00:00"}},
        Json{{"gameType", "noSuchGame"}, {"score", 100}, {"createdAt", "2025-03-02T12:00:00"}},
        Json{{"gameType", "daily_challenge_5min"}, {"isDailyChallenge", true}, {"score", 800},
            {"createdAt", "2025-03-03T08:00:00"}},
    });
}

class BrainHistoryTest : public BrainFixture
{
};

TEST_F(BrainHistoryTest, RestoresOnceAndKeepsResultsPlayedMeanwhile)
{
    // The delay of 300 ms keeps the restore waiting while the second caller and the played game
    // come in.
    backend->script("GET", brainHistoryPath, ScriptedReply{200, Json{{"logs", serverLogs()}}, 300});
    prepareSignedIn();
    awaitOrFail(controller().init());

    // Concurrent callers share one restore; a result played while it waits is not lost.
    QCoro::Task<void> first = controller().restoreCognitiveHistoryIfEmpty();
    QCoro::Task<void> second = controller().restoreCognitiveHistoryIfEmpty();
    QCoro::Task<int> playing = controller().recordCognitiveGameResult(resultOf(Game::digitSpan, 10));
    awaitOrFail(std::move(first));
    awaitOrFail(std::move(second));
    awaitOrFail(std::move(playing));
    drain();

    EXPECT_EQ(requestCount(brainHistoryPath), 1);
    EXPECT_TRUE(controller().historyRestored());
    QList<Game> games;
    for (const CognitiveGameResult &result : controller().cognitiveEngine().history())
        games.append(result.gameType);
    // Restored results go ahead of the one played meanwhile, which keeps the history in order of
    // time.
    EXPECT_EQ(games, (QList<Game>{Game::stroop, Game::memoryGrid, Game::digitSpan}));
    EXPECT_EQ(controller().levelFor(Game::stroop), 5);
    EXPECT_EQ(controller().levelFor(Game::memoryGrid), 4); // a profile log does not move the level
    EXPECT_EQ(controller().levelFor(Game::digitSpan), 5);
    EXPECT_EQ(StorageService::instance().getCognitiveHistory().size(), 3);
    EXPECT_TRUE(controller().isDailyChallengeDone());

    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_EQ(requestCount(brainHistoryPath), 1);
}

TEST_F(BrainHistoryTest, UnreachableBackEndIsTriedAgain)
{
    prepareSignedIn();
    makeUnreachable();
    start();
    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_FALSE(controller().historyRestored());
    EXPECT_TRUE(loggedStartingWith(u"API getBrainHistory error: "_s));

    // The API service is replaced by one pointing at the back end again, and the new instance
    // needs its own init() before use.
    ApiService::resetForTests(backend->baseUrl());
    awaitOrFail(ApiService::instance().init());
    backend->script("GET", brainHistoryPath, ScriptedReply{200, Json{{"logs", serverLogs()}}});
    // The earlier failure did not count as a restore, so this call fetches and gets the two usable
    // logs.
    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_TRUE(controller().historyRestored());
    EXPECT_EQ(controller().cognitiveEngine().history().size(), 2);
}

TEST_F(BrainHistoryTest, NothingToRestore)
{
    // Without a user nothing is asked.
    start();
    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_EQ(requestCount(brainHistoryPath), 0);
    // Skipping for want of a user does not set the flag.
    EXPECT_FALSE(controller().historyRestored());
}

TEST_F(BrainHistoryTest, ALocalHistoryIsKept)
{
    startSignedIn();
    // The game is recorded while the back end is out of reach, then the connection comes back. A
    // reachable back end and a signed-in user are thus given, and the one local result is what
    // holds the restore back.
    makeUnreachable();
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::reactionTest, 10)));
    // Requests are compared with this count and not with 0, so those made during start-up do not
    // matter.
    const int asked = requestCount(brainHistoryPath);
    ApiService::resetForTests(backend->baseUrl());
    awaitOrFail(ApiService::instance().init());
    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_EQ(requestCount(brainHistoryPath), asked);
    EXPECT_EQ(controller().cognitiveEngine().history().size(), 1);
}

TEST_F(BrainHistoryTest, EmptyServerHistoryCountsAsRestored)
{
    // The reply is an object without "logs", which is read as an empty history and not as an
    // error.
    backend->script("GET", brainHistoryPath, ScriptedReply{200, Json::object(), 0, false, 5});
    startSignedIn();
    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_TRUE(controller().historyRestored());
    EXPECT_TRUE(controller().cognitiveEngine().history().isEmpty());
    EXPECT_FALSE(controller().isDailyChallengeDone());
}

TEST_F(BrainHistoryTest, MalformedLogsFailTheRestore)
{
    Json logs = serverLogs();
    // A single log whose score is a string makes the whole restore fail: the usable logs before it
    // are not kept either.
    logs.push_back(Json{{"gameType", "stroop"}, {"score", "high"}, {"createdAt", "2025-03-01T09:00:00"}});
    backend->script("GET", brainHistoryPath, ScriptedReply{200, Json{{"logs", logs}}, 0, false, 5});
    startSignedIn();
    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_TRUE(loggedStartingWith(u"Brain history restore failed: "_s));
    EXPECT_TRUE(controller().cognitiveEngine().history().isEmpty());
    // The fetch itself succeeded: not tried again in this process.
    const int asked = requestCount(brainHistoryPath);
    awaitOrFail(controller().restoreCognitiveHistoryIfEmpty());
    EXPECT_EQ(requestCount(brainHistoryPath), asked);
}

} // namespace
