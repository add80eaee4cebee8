#include "await.h"
#include "brain_fixture.h"
#include "models/vorez_activity_type.h"
#include "models/vorez_mode.h"
#include "services/api_service.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString pendingLogPath = u"/api/brain/log"_s;
const QString pendingWalletPath = u"/api/xp/wallet"_s;
const QString pendingCompletePath = u"/api/sessions/complete"_s;

// A signed-in device holding the back end's first wallet (100 XP), whose requests may wait as long
// as the test holds their answers back.
class PendingXpTest : public BrainFixture
{
protected:
    void startWithWallet()
    {
        startSignedIn();
        useGenerousLimits();
        ASSERT_TRUE(awaitOrFail(controller().refreshXpWallet()));
        ASSERT_EQ(controller().xpBalance(), 100);
    }
    // The back end's answers are held for as long as the test needs.
    void useGenerousLimits()
    {
        ApiService::resetForTests(backend->baseUrl());
        awaitOrFail(ApiService::instance().init());
    }
    bool arrived(const QString &path, int count) const
    {
        return waitUntil([&] { return requestCount(path) >= count; });
    }
    // The lowest balance shown from now on.
    void watchLowest()
    {
        lowest = controller().xpBalance().value_or(-1);
        QObject::connect(&controller(), &ChangeNotifier::changed, &controller(),
            [this] { lowest = std::min(lowest, controller().xpBalance().value_or(-1)); });
    }
    void expectFigures(int xp)
    {
        EXPECT_EQ(controller().stats().totalXp, xp);
        EXPECT_EQ(controller().xpBalance(), xp);
    }

    int lowest = std::numeric_limits<int>::max();
};

// A wallet read while a game's log waits for its answer (Rewards opened, a spend, the previous
// game's re-read): the game counts once, and the figure never drops below it.
TEST_F(PendingXpTest, AWalletReadBeforeTheLogsAnswerKeepsTheGame)
{
    startWithWallet();
    backend->holdAnswers("POST", pendingLogPath);
    QCoro::Task<int> recording = controller().recordCognitiveGameResult(resultOf(CognitiveGameType::stroop, 30));
    ASSERT_TRUE(arrived(pendingLogPath, 1));
    watchLowest();
    EXPECT_EQ(lowest, 130);
    // The back end took the log in on arrival: its wallet holds the game already.
    EXPECT_EQ(awaitOrFail(controller().refreshXpWallet())->lifetime, 130);
    expectFigures(130);

    backend->releaseHeld();
    EXPECT_EQ(awaitOrFail(std::move(recording)), 30);
    drain();
    EXPECT_EQ(controller().xpWallet()->lifetime, 130);
    expectFigures(130);
    EXPECT_EQ(lowest, 130);
}

// A wallet read begun before a game's log reached the back end, answered only after the log's own
// answer and re-read: it lacks the game, and still takes nothing from the figure.
TEST_F(PendingXpTest, AWalletReadOvertakenByTheLogsAnswerKeepsTheGame)
{
    startWithWallet();
    const int walletReads = requestCount(pendingWalletPath);
    backend->holdAnswers("GET", pendingWalletPath);
    QCoro::Task<std::optional<XpWallet>> reading = controller().refreshXpWallet();
    ASSERT_TRUE(arrived(pendingWalletPath, walletReads + 1));
    QCoro::Task<int> recording = controller().recordCognitiveGameResult(resultOf(CognitiveGameType::stroop, 30));
    watchLowest();
    EXPECT_EQ(lowest, 130);
    // The log is answered at once; the wallet read again after it is held as well.
    ASSERT_TRUE(arrived(pendingWalletPath, walletReads + 2));
    expectFigures(130);

    backend->releaseHeld();
    awaitOrFail(std::move(reading));
    EXPECT_EQ(awaitOrFail(std::move(recording)), 30);
    drain();
    EXPECT_EQ(controller().xpWallet()->lifetime, 130);
    expectFigures(130);
    EXPECT_EQ(lowest, 130);
}

// A session's end that takes XP away, answered only after a wallet read: the back end's own figure
// may already hold the change, and the device's take-back still counts once.
struct TakeBackCase
{
    const char *name;
    bool emergencyExit;
    int lifetimeRead; // the wallet read while the end waits for its answer
    int during;
    int after;
};

class TakeBackTest : public PendingXpTest, public ::testing::WithParamInterface<TakeBackCase>
{
};

TEST_P(TakeBackTest, CountsOnce)
{
    const TakeBackCase &c = GetParam();
    startWithWallet();
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
    ASSERT_TRUE(controller().activeSession()->backendSessionId);
    // A session the back end has closed already (from another device, say) is not credited again.
    if (!c.emergencyExit) {
        ASSERT_TRUE(awaitOrFail(
            ApiService::instance().completeSession(true, *controller().activeSession()->backendSessionId, 0)));
    }
    backend->holdAnswers("POST", pendingCompletePath);
    std::optional<QCoro::Task<void>> exiting;
    if (c.emergencyExit) {
        exiting.emplace(controller().emergencyExitSession());
    } else {
        clock->advance(controller().activeSession()->expiresAt - clock->nowMs());
        controller().tickSessionForTests();
    }
    ASSERT_TRUE(arrived(pendingCompletePath, c.emergencyExit ? 1 : 2));

    EXPECT_EQ(awaitOrFail(controller().refreshXpWallet())->lifetime, c.lifetimeRead);
    expectFigures(c.during);

    backend->releaseHeld();
    if (exiting)
        awaitOrFail(std::move(*exiting));
    drain();
    expectFigures(c.after);
}

INSTANTIATE_TEST_SUITE_P(Ends, TakeBackTest,
    ::testing::Values(TakeBackCase{"EmergencyExit", true, 50, 50, 50},
        // 25 minutes earn 60 XP, which the back end does not credit.
        TakeBackCase{"NotCredited", false, 100, 160, 100}),
    [](const ::testing::TestParamInfo<TakeBackCase> &info) { return std::string(info.param.name); });

// Every wallet answer (a read, a video reward, the double-XP bonus, a purchase), answered while
// something older is still out: a wallet read begun before it, a purchase whose answer is slow, or a
// game's log waiting in the offline queue. The answer's own change counts on the device at once and
// once only, and no wallet older than the one shown replaces it, so Recent activity keeps its lines.
enum class StillOut { olderRead, slowPurchase, queuedGame };

struct Shown
{
    int total;
    int balance;
    const char *history; // the kinds of Recent activity's lines, newest first
};

struct WalletAnswerCase
{
    const char *name;
    StillOut out;
    std::function<void(VorezController &)> answer;
    Shown atOnce; // right after the answer, the older thing still out
    Shown after; // once it has come back (the queue replayed and the wallet read again)
};

const QString pendingSpendPath = u"/api/xp/spend"_s;
const QString accountEmail = u"ada@example.com"_s;

class WalletAnswerTest : public PendingXpTest, public ::testing::WithParamInterface<WalletAnswerCase>
{
protected:
    static QString historyKinds()
    {
        QStringList kinds;
        for (const XpHistoryEntry &entry : controller().xpWallet()->history)
            kinds.append(entry.kind);
        return kinds.join(u' ');
    }
    void expectShown(const Shown &shown, const char *when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(controller().stats().totalXp, shown.total);
        EXPECT_EQ(controller().xpBalance(), shown.balance);
        EXPECT_EQ(historyKinds(), QLatin1String(shown.history));
    }
};

TEST_P(WalletAnswerTest, CountsItsChangeOnceAndKeepsTheNewestWallet)
{
    const WalletAnswerCase &c = GetParam();
    startWithWallet();
    std::optional<QCoro::Task<std::optional<XpWallet>>> olderRead;
    std::optional<QCoro::Task<XpSpendStatus>> slowPurchase;
    switch (c.out) {
    case StillOut::olderRead: {
        const int walletReads = requestCount(pendingWalletPath);
        backend->holdAnswers("GET", pendingWalletPath);
        olderRead.emplace(controller().refreshXpWallet());
        ASSERT_TRUE(arrived(pendingWalletPath, walletReads + 1));
        backend->stopHolding();
        // The account earned 60 XP on another device after that read was answered.
        backend->setXpBalance(accountEmail, 160);
        break;
    }
    case StillOut::slowPurchase:
        backend->holdAnswers("POST", pendingSpendPath);
        slowPurchase.emplace(controller().spendXp(u"streak_freeze"_s));
        ASSERT_TRUE(arrived(pendingSpendPath, 1));
        backend->stopHolding();
        break;
    case StillOut::queuedGame:
        makeUnreachable();
        awaitOrFail(controller().recordCognitiveGameResult(resultOf(CognitiveGameType::stroop, 30)));
        // The next start's replay is answered 503: the game still waits in the queue.
        backend->script("POST", pendingLogPath, {.status = 503});
        useGenerousLimits();
        drain();
        ASSERT_EQ(queued(u"brain_log"_s), 1);
        break;
    }

    c.answer(controller());
    expectShown(c.atOnce, "at once");
    watchLowest();

    backend->releaseHeld();
    if (olderRead)
        awaitOrFail(std::move(*olderRead));
    if (slowPurchase) {
        EXPECT_EQ(awaitOrFail(std::move(*slowPurchase)), XpSpendStatus::ok);
    }
    if (c.out == StillOut::queuedGame)
        useGenerousLimits(); // the next start replays the queue, then reads the wallet again
    drain();
    expectShown(c.after, "after");
    EXPECT_EQ(queued(u"brain_log"_s), 0);
    EXPECT_EQ(lowest, c.after.balance) << "the balance never dipped";

    // With nothing out, a new read and the device agree with the back end.
    const std::optional<XpWallet> wallet = awaitOrFail(controller().refreshXpWallet());
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->lifetime, backend->xpOf(accountEmail));
    EXPECT_EQ(controller().stats().totalXp, wallet->lifetime);
    EXPECT_EQ(controller().xpBalance(), wallet->balance);
    EXPECT_EQ(controller().user()->xpSpent, wallet->spent);
}

void readWallet(VorezController &state)
{
    EXPECT_TRUE(awaitOrFail(state.refreshXpWallet()));
}

void claimVideo(VorezController &state)
{
    EXPECT_EQ(awaitOrFail(state.claimVideoXp()), TestBackend::videoXp);
}

void claimBonus(VorezController &state)
{
    EXPECT_EQ(awaitOrFail(state.claimDoubleXpBonus()), 20);
}

std::function<void(VorezController &)> buy(QString item)
{
    return [item](VorezController &state) { EXPECT_EQ(awaitOrFail(state.spendXp(item)), XpSpendStatus::ok); };
}

// 100 XP to start; a reward brings 10, the bonus 20; the streak freeze costs 50, the bonus round 40.
INSTANTIATE_TEST_SUITE_P(Answers, WalletAnswerTest,
    ::testing::Values(
        // The older read lacks the 60 XP from the other device and the answer's change.
        WalletAnswerCase{"ReadOverAnOlderRead", StillOut::olderRead, readWallet, {160, 160, ""}, {160, 160, ""}},
        WalletAnswerCase{
            "RewardOverAnOlderRead", StillOut::olderRead, claimVideo, {170, 170, "earn_ad"}, {170, 170, "earn_ad"}},
        // The bonus brings no wallet: the older read is the newest one there is, and holds the bonus.
        WalletAnswerCase{"BonusOverAnOlderRead", StillOut::olderRead, claimBonus, {120, 120, ""}, {120, 120, ""}},
        WalletAnswerCase{"PurchaseOverAnOlderRead", StillOut::olderRead, buy(u"streak_freeze"_s), {160, 110, "spend"},
            {160, 110, "spend"}},
        // The slow purchase counts once its own answer says it happened.
        WalletAnswerCase{
            "ReadOverASlowPurchase", StillOut::slowPurchase, readWallet, {100, 100, "spend"}, {100, 50, "spend"}},
        WalletAnswerCase{"RewardOverASlowPurchase", StillOut::slowPurchase, claimVideo, {110, 110, "earn_ad spend"},
            {110, 60, "earn_ad spend"}},
        WalletAnswerCase{
            "BonusOverASlowPurchase", StillOut::slowPurchase, claimBonus, {120, 120, ""}, {120, 70, "spend"}},
        WalletAnswerCase{"PurchaseOverASlowPurchase", StillOut::slowPurchase, buy(u"bonus_round"_s),
            {100, 60, "spend spend"}, {100, 10, "spend spend"}},
        // The queued game's 30 XP stays counted beside the answer's change until its replay.
        WalletAnswerCase{
            "ReadWhileAGameIsQueued", StillOut::queuedGame, readWallet, {130, 130, ""}, {130, 130, "earn_game"}},
        WalletAnswerCase{"RewardWhileAGameIsQueued", StillOut::queuedGame, claimVideo, {140, 140, "earn_ad"},
            {140, 140, "earn_game earn_ad"}},
        WalletAnswerCase{
            "BonusWhileAGameIsQueued", StillOut::queuedGame, claimBonus, {150, 150, ""}, {150, 150, "earn_game"}},
        WalletAnswerCase{"PurchaseWhileAGameIsQueued", StillOut::queuedGame, buy(u"streak_freeze"_s),
            {130, 80, "spend"}, {130, 80, "earn_game spend"}}),
    [](const ::testing::TestParamInfo<WalletAnswerCase> &info) { return std::string(info.param.name); });

// Games logged while the back end could not be reached wait in the offline queue; the start-up
// wallet read races their replay, and the wallet is read again once the replay is done.
TEST_F(PendingXpTest, AReplayOfQueuedLogsReadsTheWalletAgain)
{
    startWithWallet();
    makeUnreachable();
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(CognitiveGameType::stroop, 30)));
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(CognitiveGameType::flanker, 45)));
    EXPECT_EQ(queued(u"brain_log"_s), 2);
    expectFigures(175);
    watchLowest();

    // The next start replays the queue; the first log has reached the back end when the start-up
    // read comes back, the second not yet.
    backend->holdAnswers("POST", pendingLogPath);
    useGenerousLimits();
    ASSERT_TRUE(arrived(pendingLogPath, 1));
    EXPECT_EQ(awaitOrFail(controller().refreshXpWallet())->lifetime, 130);
    expectFigures(175);

    const int walletReads = requestCount(pendingWalletPath);
    backend->releaseHeld();
    ASSERT_TRUE(arrived(pendingWalletPath, walletReads + 1)) << "the replay's end reads the wallet";
    drain();
    EXPECT_EQ(requestCount(pendingLogPath), 2);
    EXPECT_EQ(queued(u"brain_log"_s), 0);
    EXPECT_EQ(controller().xpWallet()->lifetime, 175);
    expectFigures(175);
    EXPECT_EQ(lowest, 175);
}

} // namespace
