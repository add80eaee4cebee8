/*
 * Exercises the XP wallet through the controller: fetching it, spending from it, earning rewards,
 * and the balance shown between two fetches. adoptAccount() comes first in the tests that need a
 * user and leaves a wallet and 100 XP behind; scripted replies then override single answers of the
 * back end. One total is held in several places, the controller's stats, its user and the storage,
 * and the tests check that they move together.
 */
#include "account_fixture.h"

#include "await.h"
#include "models/cognitive_game_result.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <limits>

namespace {

using AccountWalletTest = AccountFixture;

const QString walletPath = QStringLiteral("/api/xp/wallet");

// signIn() without adoptAccount() is not enough for a wallet: the answer is nullopt, and no
// request leaves the device.
TEST_F(AccountWalletTest, NoUserNoRequest)
{
    signIn();
    EXPECT_EQ(awaitOrFail(controller().refreshXpWallet()), std::nullopt);
    EXPECT_TRUE(backend->requestsTo(walletPath).isEmpty());
}

TEST_F(AccountWalletTest, WalletBringsTheTotalsInLine)
{
    adoptAccount();
    ASSERT_TRUE(controller().xpWallet()) << "the sign-in fetches the wallet";
    // The reply is deliberately uneven. The lifetime of 1250.7 is cut to 1250, the number and the
    // string in the catalog are skipped, and the one object kept has no kind and reads as "perk".
    backend->script("GET", walletPath,
        {.body = Json{{"balance", 1100}, {"lifetime", 1250.7}, {"spent", 150}, {"catalog", {7, "x", {{"id", "a"}}}}}});

    const std::optional<XpWallet> wallet = awaitOrFail(controller().refreshXpWallet());
    ASSERT_TRUE(wallet);
    EXPECT_EQ(wallet->balance, 1100);
    ASSERT_EQ(wallet->catalog.size(), 1);
    EXPECT_EQ(wallet->catalog.first().kind, QStringLiteral("perk"));
    EXPECT_EQ(controller().stats().totalXp, 1250);
    EXPECT_EQ(controller().user()->totalXp, 1250);
    EXPECT_EQ(controller().user()->xpSpent, 150);
    Json stored = storedDocument();
    EXPECT_EQ(stored["saved_user_profile"]["xpSpent"], 150);
    EXPECT_EQ(StorageService::instance().getStats().totalXp, 1250);

    // A failed fetch keeps the wallet held so far.
    backend->script("GET", walletPath, {.status = 500});
    EXPECT_EQ(awaitOrFail(controller().refreshXpWallet())->lifetime, 1250);
}

TEST_F(AccountWalletTest, SpendingAnswers)
{
    adoptAccount(); // 100 XP at the stand-in
    // The item costs 50, which leaves 50 of the 100 XP and puts a movement of -50 at the front of
    // the history.
    EXPECT_EQ(awaitOrFail(controller().spendXp(QStringLiteral("streak_freeze"))), XpSpendStatus::ok);
    EXPECT_EQ(controller().xpWallet()->balance, 50);
    EXPECT_EQ(controller().xpWallet()->history.first().amount, -50);
    EXPECT_EQ(controller().user()->xpSpent, 50);
    EXPECT_EQ(awaitOrFail(controller().spendXp(QStringLiteral("streak_freeze"))), XpSpendStatus::alreadyOwned);
    EXPECT_EQ(awaitOrFail(controller().spendXp(QStringLiteral("theme_midnight"))), XpSpendStatus::notEnoughXp);
    EXPECT_EQ(awaitOrFail(controller().spendXp(QStringLiteral("golden_sofa"))), XpSpendStatus::notForSale);
    makeUnreachable();
    // An item already owned now answers offline instead of alreadyOwned, so the held wallet does
    // not decide the outcome by itself. The failed attempt leaves the amount spent at 50.
    EXPECT_EQ(awaitOrFail(controller().spendXp(QStringLiteral("streak_freeze"))), XpSpendStatus::offline);
    EXPECT_EQ(controller().xpWallet()->spent, 50);
}

TEST_F(AccountWalletTest, VideoAndDoubleXpRewards)
{
    adoptAccount();
    EXPECT_EQ(awaitOrFail(controller().claimVideoXp()), 10);
    EXPECT_EQ(controller().stats().totalXp, 110);
    EXPECT_EQ(controller().xpWallet()->adXpLeftToday, 4);

    EXPECT_EQ(awaitOrFail(controller().claimDoubleXpBonus()), 20);
    EXPECT_EQ(controller().stats().totalXp, 130);
    backend->script("POST", QStringLiteral("/api/interceptions/reward"), {.body = Json{{"xpGranted", 0}}});
    // A grant of 0 is a valid answer and comes back as 0; the failed request below gives nullopt
    // instead. Callers must keep the two apart, though the total stays at 130 in both cases.
    EXPECT_EQ(awaitOrFail(controller().claimDoubleXpBonus()), 0);
    EXPECT_EQ(controller().stats().totalXp, 130);

    backend->script("POST", QStringLiteral("/api/xp/ad-reward"), {.status = 500});
    EXPECT_EQ(awaitOrFail(controller().claimVideoXp()), std::nullopt);
    EXPECT_EQ(controller().stats().totalXp, 130);
}

// XP from the back end is added and taken back at the limits of an int, never past them.
TEST_F(AccountWalletTest, ExtremeGrantsStopAtTheLimits)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    adoptAccount();
    // Puts the total 5 below the limit, so that the grant of 20 has to be cut.
    backend->script("GET", walletPath, {.body = Json{{"lifetime", most - 5}}});
    awaitOrFail(controller().refreshXpWallet());
    ASSERT_EQ(controller().stats().totalXp, most - 5);

    const QString rewardPath = QStringLiteral("/api/interceptions/reward");
    struct Grant
    {
        Json sent;
        int answered;
    };
    // The answer is the grant and not the part that still fitted: 20 is answered although the
    // total rises by 5. A grant too large for an int is itself read as the largest int.
    for (const Grant &grant : {Grant{20, 20}, Grant{Json(1'000'000'000'000LL), most}}) {
        SCOPED_TRACE(grant.sent.dump());
        backend->script("POST", rewardPath, {.body = Json{{"xpGranted", grant.sent}}});
        EXPECT_EQ(awaitOrFail(controller().claimDoubleXpBonus()), grant.answered);
        EXPECT_EQ(controller().stats().totalXp, most);
        EXPECT_EQ(StorageService::instance().getStats().totalXp, most);
    }

    // A game's XP on a full total, then a log reply granting the least int: the whole
    // difference is taken back, down to 0 (the account's own total is not read back meanwhile).
    backend->script("GET", QStringLiteral("/api/auth/me"), {.status = 500});
    backend->script("POST", QStringLiteral("/api/brain/log"), {201, Json{{"xpGained", least}}});
    // The 10 XP counted on the device are corrected to what the reply grants, a difference of
    // least - 10 that no int can hold. Taken from a full total it gives -11, which becomes 0.
    awaitOrFail(controller().recordCognitiveGameResult(
        CognitiveGameResult{.gameType = CognitiveGameType::stroop, .xpEarned = 10}, false, false));
    EXPECT_EQ(controller().stats().totalXp, 0);
}

// The balance every view shows is the wallet's, moved by what the device counted since it came and
// never below 0, until the next wallet replaces it.
TEST_F(AccountWalletTest, BalanceFollowsTheLocalTotalUntilTheNextWallet)
{
    adoptAccount();
    // The same reply serves both refreshes, so the second one shows the wallet's 40 winning over
    // the local count.
    backend->script("GET", walletPath, {.body = Json{{"balance", 40}, {"lifetime", 300}, {"spent", 260}}, .times = 2});
    awaitOrFail(controller().refreshXpWallet());
    EXPECT_EQ(controller().xpBalance(), 40);
    awaitOrFail(controller().recordQuizResult(100));
    // The local total has moved 100 past the wallet's lifetime of 300, hence 40 + 100.
    EXPECT_EQ(controller().xpBalance(), 140);
    EXPECT_EQ(controller().xpWallet()->balance, 40) << "the wallet stays as the back end sent it";
    awaitOrFail(controller().refreshXpWallet());
    EXPECT_EQ(controller().xpBalance(), 40) << "the back end never heard of the quiz";

    // A grant far below the game's XP takes the local total to 0, and the balance with it.
    backend->script("GET", QStringLiteral("/api/auth/me"), {.status = 500});
    backend->script("POST", QStringLiteral("/api/brain/log"), {201, Json{{"xpGained", -1000}}});
    awaitOrFail(controller().recordCognitiveGameResult(
        CognitiveGameResult{.gameType = CognitiveGameType::stroop, .xpEarned = 10}, false, false));
    EXPECT_EQ(controller().stats().totalXp, 0);
    // The total falls from 300 to 0, so 40 - 300 would be -260; the balance stops at 0.
    EXPECT_EQ(controller().xpBalance(), 0);

    awaitOrFail(controller().logout());
    // Signed out there is no balance, which is not the same as a balance of 0.
    EXPECT_EQ(controller().xpBalance(), std::nullopt);
}

TEST_F(AccountWalletTest, AReplyAfterSignOutChangesNothing)
{
    adoptAccount();
    backend->script("GET", walletPath, {.body = Json{{"lifetime", 5000}}, .delayMs = 300});
    // The refresh is started but not awaited, and its reply is held back for 300 ms so that the
    // logout can overtake it. If the late reply were still applied, the 5000 XP would appear in
    // the stats and bring progress_stats back into storage.
    auto refreshing = controller().refreshXpWallet();
    awaitOrFail(controller().logout());
    EXPECT_EQ(awaitOrFail(std::move(refreshing)), std::nullopt);
    EXPECT_EQ(controller().stats().totalXp, 0);
    EXPECT_FALSE(storedDocument().contains("progress_stats"));
}

TEST_F(AccountWalletTest, ItemStatusLines)
{
    // Only the id is filled in, so the line depends on the id and on the day's marks.
    const auto status = [](const char *id) { return controller().xpItemStatus(XpItem{.id = QString::fromLatin1(id)}); };
    using Line = std::optional<std::pair<bool, QString>>;
    EXPECT_EQ(status("emergency_pass"), Line({false, QStringLiteral("Use it from the blocked-app screen")}));
    EXPECT_EQ(status("golden_sofa"), Line({false, QStringLiteral("Update the app to use this")}));
    EXPECT_EQ(status("bonus_round"), Line({false, QStringLiteral("After daily challenge")}));
    // The marks are set directly in the storage and show in the next status, so the controller
    // must not answer from an older copy. bonus_round passes through three states: a hint before
    // the daily challenge, nullopt once it is done, and a line with true once the bonus is
    // unlocked.
    awaitOrFail(StorageService::instance().markDailyChallengeDone());
    EXPECT_EQ(status("bonus_round"), std::nullopt);
    awaitOrFail(StorageService::instance().setBonusChallengeUnlocked(true));
    EXPECT_EQ(status("bonus_round"), Line({true, QStringLiteral("Unlocked today")}));
}

} // namespace
