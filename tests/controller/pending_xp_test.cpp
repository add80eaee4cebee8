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

// The wallet's own changes, answered while a wallet read begun before them waits for its answer:
// that read lacks them, and the figures the views show stay as the change left them.
struct WalletChangeCase
{
    const char *name;
    std::function<void(VorezController &)> change;
    int lifetime; // after the change
    int balance;
    const char *historyKind; // the line the change adds to the wallet's history, if any
};

class WalletChangeTest : public PendingXpTest, public ::testing::WithParamInterface<WalletChangeCase>
{
};

TEST_P(WalletChangeTest, AnOlderReadDoesNotSetItBack)
{
    const WalletChangeCase &c = GetParam();
    startWithWallet();
    const int walletReads = requestCount(pendingWalletPath);
    backend->holdAnswers("GET", pendingWalletPath);
    QCoro::Task<std::optional<XpWallet>> reading = controller().refreshXpWallet();
    ASSERT_TRUE(arrived(pendingWalletPath, walletReads + 1));

    c.change(controller());
    EXPECT_EQ(controller().stats().totalXp, c.lifetime);
    EXPECT_EQ(controller().xpBalance(), c.balance);
    watchLowest();

    backend->releaseHeld();
    awaitOrFail(std::move(reading));
    drain();
    EXPECT_EQ(controller().stats().totalXp, c.lifetime);
    EXPECT_EQ(controller().xpBalance(), c.balance);
    EXPECT_EQ(lowest, c.balance);
    if (c.historyKind) {
        ASSERT_FALSE(controller().xpWallet()->history.isEmpty());
        EXPECT_EQ(controller().xpWallet()->history.first().kind, QLatin1String(c.historyKind));
    }

    // The next read holds the change, and the figures stay.
    EXPECT_EQ(awaitOrFail(controller().refreshXpWallet())->balance, c.balance);
    EXPECT_EQ(controller().stats().totalXp, c.lifetime);
    EXPECT_EQ(controller().xpBalance(), c.balance);
    EXPECT_EQ(controller().user()->xpSpent, c.lifetime - c.balance);
}

INSTANTIATE_TEST_SUITE_P(Changes, WalletChangeTest,
    ::testing::Values(
        WalletChangeCase{"VideoReward",
            [](VorezController &state) { EXPECT_EQ(awaitOrFail(state.claimVideoXp()), TestBackend::videoXp); }, 110,
            110, "earn_ad"},
        WalletChangeCase{"DoubleXpBonus",
            [](VorezController &state) { EXPECT_EQ(awaitOrFail(state.claimDoubleXpBonus()), 20); }, 120, 120, nullptr},
        WalletChangeCase{"Purchase",
            [](VorezController &state) {
                EXPECT_EQ(awaitOrFail(state.spendXp(u"streak_freeze"_s)), XpSpendStatus::ok);
            },
            100, 50, "spend"}),
    [](const ::testing::TestParamInfo<WalletChangeCase> &info) { return std::string(info.param.name); });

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
