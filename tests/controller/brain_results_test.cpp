/*
 * Checks what recording a brain-training or quiz result does to levels, totals, stored history,
 * the back-end log and the queue of unsent logs. The tests start the controller through the
 * fixture, record results as coroutines and then read the controller, the StorageService singleton
 * and the requests that the test back end received. Replies are scripted before the call that uses
 * them, and counters are often read beforehand so that only the difference is checked. One
 * parameterised test runs the same body over a table of back-end answers.
 */
#include "await.h"
#include "brain_fixture.h"
#include "models/vorez_activity_type.h"
#include "models/vorez_mode.h"
#include "services/storage_service.h"
#include "short_api_limits.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

using Game = CognitiveGameType;

class BrainResultsTest : public BrainFixture
{
};

TEST_F(BrainResultsTest, LevelAndTotalsMoveBeforeTheFirstWait)
{
    startSignedIn();
    const int solvedBefore = controller().stats().totalChallengesSolved;
    const int xpBefore = controller().stats().totalXp;

    // The games do not wait for the result to be recorded.
    QCoro::Task<int> recording = controller().recordCognitiveGameResult(resultOf(Game::memoryGrid, 30));
    // These four checks run before the task is awaited, so the values must be set by the time the
    // call hands back its task. The result was played at difficulty 4, as the log further down
    // shows, and lifts the level to 5, which is the change of 1.
    EXPECT_EQ(controller().levelFor(Game::memoryGrid), 5);
    EXPECT_EQ(controller().lastLevelChange().value(Game::memoryGrid), 1);
    EXPECT_EQ(controller().stats().totalChallengesSolved, solvedBefore + 1);
    EXPECT_EQ(controller().stats().totalXp, xpBefore + 30);
    // A QCoro::Task can only be moved, so the named task is given up here. Its value is the XP the
    // result was worth once the log was answered.
    EXPECT_EQ(awaitOrFail(std::move(recording)), 30);

    const QList<Json> logs = brainLogs();
    ASSERT_EQ(logs.size(), 1);
    const Json &log = logs.at(0);
    EXPECT_EQ(log.at("gameType"), "memoryGrid");
    EXPECT_EQ(log.at("score"), 1000);
    EXPECT_EQ(log.at("reactionTimeMs"), 420);
    // The log carries the difficulty that was played, 4, and not the level it led to, 5.
    EXPECT_EQ(log.at("difficulty"), 4);
    EXPECT_EQ(log.at("xpEarned"), 30);
    EXPECT_EQ(log.at("metrics"), (Json{{"rounds", 5}}));
    EXPECT_EQ(log.at("insight"), "Sharp today.");
    EXPECT_EQ(log.at("isDailyChallenge"), false);
    EXPECT_EQ(log.at("calibration"), "full");
    EXPECT_EQ(StorageService::instance().getCognitiveHistory().size(), 1);
    EXPECT_EQ(StorageService::instance().getCognitiveLevels(), (Json{{"memoryGrid", 5.0}}));
}

TEST_F(BrainResultsTest, CalibrationDecidesWhatTheEngineKeeps)
{
    // The rows run in order on one controller, so history and level carry over. The first row adds
    // an entry and raises the level to 5. The second still adds an entry, making 2, but leaves the
    // level alone. The last two do not calibrate, so neither figure moves, even where adjustLevel
    // is true.
    const struct
    {
        bool adjustLevel;
        bool calibrate;
        const char *calibration;
        int history;
        int level;
    } cases[] = {
        {true, true, "full", 1, 5},
        {false, true, "profile", 2, 5},
        {true, false, "none", 2, 5},
        {false, false, "none", 2, 5},
    };
    startSignedIn();
    int solved = controller().stats().totalChallengesSolved;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.calibration);
        awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::stroop, 10), c.adjustLevel, c.calibrate));
        EXPECT_EQ(brainLogs().last().at("calibration"), c.calibration);
        EXPECT_EQ(controller().cognitiveEngine().history().size(), c.history);
        EXPECT_EQ(StorageService::instance().getCognitiveHistory().size(), c.history);
        EXPECT_EQ(controller().levelFor(Game::stroop), c.level);
        // Every row counts as a solved challenge whatever its calibration, so the expected total
        // grows by one each time round.
        EXPECT_EQ(controller().stats().totalChallengesSolved, ++solved);
    }
    // Only a calibrating, adjusting result sets a change; a profile one records 0.
    EXPECT_EQ(controller().lastLevelChange().value(Game::stroop), 0);
}

// What one result is worth after the back end's answer, with today already an active day.
struct GrantCase
{
    const char *name;
    std::optional<ScriptedReply> reply; // none: the back end cannot be reached
    // The XP that the call returns, and by which both the total and the wallet balance must rise.
    int worth;
    // Logs left waiting afterwards. Only the unreachable back end leaves one; a 500 is an answer
    // and queues nothing.
    int queued;
    int walletReads; // an answered log has the wallet read again
};

class BrainGrantTest : public BrainResultsTest, public ::testing::WithParamInterface<GrantCase>
{
};

TEST_P(BrainGrantTest, WorthFollowsTheGrant)
{
    const GrantCase &c = GetParam();
    startSignedIn();
    // Makes today an active day first. Otherwise the granted result below would be the day's first
    // activity and would read the account, and the unchanged /api/auth/me count at the end would
    // not hold.
    awaitOrFail(controller().onStreakActivityLogged());
    // Lets the follow-up requests finish, so that the counts taken next do not shift under the
    // test.
    drain();
    const int xpBefore = controller().stats().totalXp;
    ASSERT_TRUE(controller().xpBalance());
    const int balanceBefore = *controller().xpBalance();
    const int meBefore = requestCount(u"/api/auth/me"_s);
    const int walletBefore = requestCount(u"/api/xp/wallet"_s);
    // The scripted log never reaches the stand-in's wallet: a wallet that cannot be read leaves the
    // device's own figures to be seen.
    backend->script("GET", u"/api/xp/wallet"_s, {.status = 500});
    if (c.reply)
        backend->script("POST", u"/api/brain/log"_s, *c.reply);
    else
        makeUnreachable();

    // The result claims 30. A smaller grant takes the difference back: with 20 granted, 30 - (30 -
    // 20) leaves 20. A larger grant of 45, an answer without xpGained and a failed log all leave
    // 30.
    EXPECT_EQ(awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::flanker, 30))), c.worth);
    EXPECT_EQ(controller().stats().totalXp, xpBefore + c.worth);
    EXPECT_EQ(controller().xpBalance(), balanceBefore + c.worth);
    EXPECT_EQ(requestCount(u"/api/xp/wallet"_s), walletBefore + c.walletReads);
    EXPECT_EQ(queued(u"brain_log"_s), c.queued);
    EXPECT_EQ(requestCount(u"/api/auth/me"_s), meBefore);
    EXPECT_EQ(loggedStartingWith(u"API logBrainTraining error: "_s), !c.reply);
}

// The lambda turns the name field into the test name's suffix, such as "less". GoogleTest needs
// these to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Replies, BrainGrantTest,
    ::testing::Values(GrantCase{"full", ScriptedReply{201, Json{{"xpGained", 30}}}, 30, 0, 1},
        GrantCase{"less", ScriptedReply{201, Json{{"xpGained", 20}}}, 20, 0, 1},
        GrantCase{"more", ScriptedReply{201, Json{{"xpGained", 45}}}, 30, 0, 1},
        GrantCase{"absent", ScriptedReply{201, Json::object()}, 30, 0, 1},
        GrantCase{"refused", ScriptedReply{500, Json{{"error", "down"}}}, 30, 0, 0},
        GrantCase{"unreachable", std::nullopt, 30, 1, 0}),
    [](const ::testing::TestParamInfo<GrantCase> &info) { return std::string(info.param.name); });

TEST_F(BrainResultsTest, OnlyTheDaysFirstGrantedResultReadsTheStreak)
{
    startSignedIn();
    const QString today = ProgressStats::dayKey(Clock::now());
    const int meBefore = requestCount(u"/api/auth/me"_s);

    // Serves the first log only; the later ones get the back end's ordinary answer. A refused log
    // neither marks the day as active nor reads the account.
    backend->script("POST", u"/api/brain/log"_s, ScriptedReply{500, Json::object()});
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::digitSpan, 10)));
    EXPECT_FALSE(controller().stats().activeDayKeys.contains(today));
    EXPECT_EQ(requestCount(u"/api/auth/me"_s), meBefore);

    // Its result is already in the engine's history, yet it is the day's first logged activity.
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::digitSpan, 10)));
    EXPECT_TRUE(controller().stats().activeDayKeys.contains(today));
    EXPECT_TRUE(StorageService::instance().getStats().activeDayKeys.contains(today));
    EXPECT_EQ(requestCount(u"/api/auth/me"_s), meBefore + 1);

    // The day is already active by now, so a further granted result must not read the account
    // again.
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::digitSpan, 10)));
    EXPECT_EQ(requestCount(u"/api/auth/me"_s), meBefore + 1);

    // A new day is a first one again.
    clock->advance(24LL * 3600 * 1000);
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::digitSpan, 10)));
    EXPECT_EQ(requestCount(u"/api/auth/me"_s), meBefore + 2);
}

TEST_F(BrainResultsTest, QuizResultsCountLocallyOnly)
{
    start();
    const int xpBefore = controller().stats().totalXp;
    const int requestsBefore = int(backend->requests().size());
    // Each quiz adds its argument to the XP as it stands, 100 + 50 = 150, and notifies once. No
    // request may go out for either.
    awaitOrFail(controller().recordQuizResult(100));
    awaitOrFail(controller().recordQuizResult(50));
    EXPECT_EQ(controller().stats().totalChallengesSolved, 2);
    EXPECT_EQ(controller().stats().totalXp, xpBefore + 150);
    EXPECT_EQ(StorageService::instance().getStats().totalXp, xpBefore + 150);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(int(backend->requests().size()), requestsBefore);
}

TEST_F(BrainResultsTest, ARunningSessionCountsSolvedChallenges)
{
    start();
    awaitOrFail(controller().startSession(VorezActivityType::brainTraining, {u"steam.exe"_s}, 25, VorezMode::normal));
    drain();
    awaitOrFail(controller().recordQuizResult(100));
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::schulteTable, 20)));
    ASSERT_TRUE(controller().activeSession());
    EXPECT_EQ(controller().activeSession()->challengesSolved, 2);
    ASSERT_TRUE(StorageService::instance().getActiveSession());
    // The stored session must carry the count too, because a running session is restored from the
    // store at the next start.
    EXPECT_EQ(StorageService::instance().getActiveSession()->challengesSolved, 2);
}

TEST_F(BrainResultsTest, FailedLogKeepsTheLocalCount)
{
    startSignedIn();
    makeUnreachable();
    // The failed log takes nothing back: the full 25 is returned, the level still rises, and the
    // log waits in the queue.
    EXPECT_EQ(awaitOrFail(controller().recordCognitiveGameResult(resultOf(Game::sart, 25))), 25);
    EXPECT_EQ(controller().stats().totalChallengesSolved, 1);
    EXPECT_EQ(controller().levelFor(Game::sart), 5);
    EXPECT_EQ(queued(u"brain_log"_s), 1);
}

TEST_F(BrainResultsTest, TheNewTotalShowsBeforeTheBackEndAnswers)
{
    startSignedIn();
    const int xpBefore = controller().stats().totalXp;
    backend->script("POST", u"/api/brain/log"_s, {.noAnswer = true});
    // A named local, so it lives until the test ends and outlasts the await below.
    const ShortApiLimits unanswered;
    QCoro::Task<int> recording = controller().recordCognitiveGameResult(resultOf(Game::stroop, 30));
    // Waits for the notification and not for the task, since the point is that listeners hear of
    // the new total while the request is still open.
    ASSERT_TRUE(waitUntil([this] { return notifications > 0; }));
    EXPECT_FALSE(recording.isReady()) << "told while the log is still unanswered";
    EXPECT_EQ(controller().stats().totalXp, xpBefore + 30);
    // Once the request has ended without an answer, the local 30 stands and the log is queued
    // once.
    EXPECT_EQ(awaitOrFail(std::move(recording)), 30);
    EXPECT_EQ(queued(u"brain_log"_s), 1);
}

} // namespace
