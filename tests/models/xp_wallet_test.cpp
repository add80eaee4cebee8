/*
 * Checks how back-end JSON becomes an XpWallet and how a total of xp maps to an XpRank. The wallet
 * test feeds in one document that mixes usable, mistyped and missing values, then compares the
 * parsed fields one by one, so a failure points at the fallback that changed. The rank test runs a
 * table of totals on both sides of the level limits.
 */
#include "models/xp_rank.h"
#include "models/xp_wallet.h"

#include "test_environment.h"

namespace {

using XpWalletTest = TestEnvironment;

TEST_F(XpWalletTest, ReadsTheBackEndsWallet)
{
    const XpWallet wallet = XpWallet::fromJson(Json::parse(R"({
        "balance": 1250.9, "lifetime": 1400, "spent": "150", "adXp": 30, "adXpLeftToday": 20,
        "catalog": [5, "x", {"id":"emergency_pass","title":"Emergency pass","price":200.5,"durationHours":24},
                    {"id":"theme","kind":"cosmetic"}],
        "history": [{"kind":"spend","item":"theme","amount":-50,"at":"2025-03-01T10:00:00Z"},
                    {"kind":"earn","at":"soon"}, null]
    })"));
    EXPECT_EQ(wallet.balance, 1250);
    EXPECT_EQ(wallet.lifetime, 1400);
    // The string "150" is not converted to a number, so the field falls back to 0 instead of
    // failing the whole wallet.
    EXPECT_EQ(wallet.spent, 0);
    EXPECT_EQ(wallet.adXpLeftToday, 20);
    // The entries 5 and "x" are not objects and are dropped, leaving two of four.
    ASSERT_EQ(wallet.catalog.size(), 2);
    EXPECT_EQ(wallet.catalog.first().price, 200);
    EXPECT_EQ(wallet.catalog.first().kind, QStringLiteral("perk"));
    EXPECT_EQ(wallet.catalog.first().durationHours, 24);
    EXPECT_EQ(wallet.catalog.last().kind, QStringLiteral("cosmetic"));
    EXPECT_EQ(wallet.catalog.last().durationHours, std::nullopt);
    EXPECT_EQ(wallet.item(QStringLiteral("theme"))->title, QString());
    EXPECT_EQ(wallet.item(QStringLiteral("nothing")), std::nullopt);
    ASSERT_EQ(wallet.history.size(), 2);
    EXPECT_EQ(wallet.history.first().amount, -50);
    EXPECT_EQ(wallet.history.first().at, QDateTime(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC).toLocalTime());
    EXPECT_EQ(wallet.history.last().at, Clock::now());

    const XpWallet empty = XpWallet::fromJson(Json::object());
    EXPECT_EQ(empty.balance, 0);
    EXPECT_TRUE(empty.catalog.isEmpty());
}

TEST_F(XpWalletTest, RankBoundaries)
{
    // Each level is 100 xp wider than the one before (100, 200, 300, 400), and a total equal to a
    // limit already belongs to the next level. A negative total is kept as 0.
    const struct
    {
        int xp;
        int level;
        int start;
        int next;
        int kept;
    } cases[] = {
        {0, 1, 0, 100, 0},
        {99, 1, 0, 100, 99},
        {100, 2, 100, 300, 100},
        {599, 3, 300, 600, 599},
        {600, 4, 600, 1000, 600},
        {-5, 1, 0, 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xp);
        const XpRank rank = XpRank::of(c.xp);
        EXPECT_EQ(rank.level, c.level);
        EXPECT_EQ(rank.levelStartXp, c.start);
        EXPECT_EQ(rank.nextLevelXp, c.next);
        EXPECT_EQ(rank.xp, c.kept);
    }
    // If the widths keep growing by 100, level n starts at 50 * n * (n - 1), which puts the
    // largest int in level 6554; an overflow on the way would miss this bound.
    EXPECT_GE(XpRank::of(std::numeric_limits<int>::max()).level, 6000);
}

} // namespace
