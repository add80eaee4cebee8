/*
 * Checks the full block screen in its session and rule modes, and the switch from one to two
 * columns in its option tiles. The fixture builds a session that is five minutes in and a screen
 * whose callback collects the chosen actions in a list. Tests then look children up by object
 * name, compare their texts or presence, and click them to see which actions are reported.
 */
#include "models/format_countdown.h"
#include "screens/block/block_option_tiles.h"
#include "screens/block/block_screen_desktop.h"
#include "test_environment.h"
#include "widgets/desk/desk_pill.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class BlockScreenDesktopTest : public TestEnvironment
{
protected:
    // Started 5 minutes ago and running for 25, so 20 minutes remain; the tests pass the matching
    // 1200 seconds along with it.
    VorezSession session() const
    {
        VorezSession session;
        session.id = u"s1"_s;
        session.startedAt = Clock::nowMs() - 5 * 60'000;
        session.expiresAt = session.startedAt + 25 * 60'000;
        session.durationMinutes = 25;
        session.blockedPackageNames = {u"a.exe"_s};
        session.activityType = VorezActivityType::deepWork;
        return session;
    }
    // The callback writes into the fixture's list, so the screen must not outlive the fixture; the
    // tests keep it in a local variable.
    std::unique_ptr<BlockScreenDesktop> show(const BlockSituation &situation, bool passOffered)
    {
        auto screen = std::make_unique<BlockScreenDesktop>(
            BlockScreenContent{u"Alpha"_s, u"a.exe"_s, situation, passOffered, Clock::nowMs()},
            [this](BlockAction action) { actions.append(action); });
        screen->resize(900, 800);
        screen->show();
        return screen;
    }
    // The label has to exist, as the result of the lookup is used without a check; test for absent
    // parts with findChild instead.
    static QString label(QWidget *screen, const QString &name) { return screen->findChild<QLabel *>(name)->text(); }

    QList<BlockAction> actions;
};

TEST_F(BlockScreenDesktopTest, SessionModeShowsTheProgramsCountdownAndProgress)
{
    const auto screen = show(BlockSituation::of(session(), 1200, {}, u"a.exe"_s), true);
    EXPECT_EQ(screen->findChild<DeskPill *>(u"header_pill"_s)->label(), u"Deep work \u00b7 20:00 left"_s);
    EXPECT_EQ(label(screen.get(), u"block_title"_s), u"Alpha is blocked"_s);
    EXPECT_EQ(
        label(screen.get(), u"block_explanation"_s), u"Stellwick minimized it. You are 5 minutes into Deep work."_s);
    EXPECT_EQ(label(screen.get(), u"block_minutes_done"_s), u"5 min done"_s);
    // Just the start is compared, since the rest depends on the time at which the session ends.
    EXPECT_TRUE(label(screen.get(), u"block_ends_at"_s).startsWith(u"Ends at "_s));
    EXPECT_EQ(screen->findChild<QWidget *>(u"rule_detail_card"_s), nullptr);
    EXPECT_NE(screen->findChild<QWidget *>(u"block_emergency_pass"_s), nullptr);
}

TEST_F(BlockScreenDesktopTest, RuleModeShowsTheCardAndNoPass)
{
    BlockingRule rule;
    rule.dailyLimitMinutes = 90;
    // 120 used minutes against a limit of 90. With no session passed in below, this status alone
    // decides the mode.
    const RuleBlockStatus status{
        .isBlocked = true, .reason = RuleBlockReason::usageLimitReached, .rule = rule, .usedMinutes = 120};
    const auto screen = show(BlockSituation::of(std::nullopt, 0, status, u"a.exe"_s), false);
    EXPECT_EQ(screen->findChild<DeskPill *>(u"header_pill"_s)->label(), u"Blocked by a rule"_s);
    EXPECT_NE(screen->findChild<QWidget *>(u"rule_detail_card"_s), nullptr);
    EXPECT_EQ(screen->findChild<QWidget *>(u"block_progress"_s), nullptr);
    EXPECT_EQ(screen->findChild<QWidget *>(u"block_emergency_pass"_s), nullptr);
}

TEST_F(BlockScreenDesktopTest, EveryChoiceReportsItsAction)
{
    const auto screen = show(BlockSituation::of(session(), 1200, {}, u"a.exe"_s), true);
    // findChildren returns the tiles in the order they were added, which the expected list relies
    // on for its first four entries.
    for (QAbstractButton *tile : screen->findChildren<QAbstractButton *>(u"block_option"_s))
        tile->click();
    screen->findChild<QAbstractButton *>(u"block_back_to_work"_s)->click();
    screen->findChild<QAbstractButton *>(u"block_emergency_pass"_s)->click();
    // Escape has no action of its own and reports the same one as the back to work button.
    QTest::keyClick(screen->findChild<QWidget *>(u"block_back_to_work"_s), Qt::Key_Escape);
    // Four tiles, the two buttons and Escape make seven entries. Going back to work appears three
    // times, because a tile, a button and the key all lead to it.
    EXPECT_EQ(actions,
        (QList<BlockAction>{BlockAction::note, BlockAction::challenge, BlockAction::learn, BlockAction::backToWork,
            BlockAction::backToWork, BlockAction::emergencyPass, BlockAction::backToWork}));
}

TEST_F(BlockScreenDesktopTest, TilesStandTwoPerRowFrom520)
{
    BlockOptionTiles tiles({{u"A"_s, u"a"_s, 0xFFF59E0B, 0xe145, [] {}}, {u"B"_s, u"b"_s, 0xFFF59E0B, 0xe145, [] {}}});
    tiles.resize(519, 200);
    tiles.show();
    EXPECT_EQ(tiles.columns(), 1);
    // A visible widget handles a resize at once, so the new column count can be read without
    // running the event loop.
    tiles.resize(520, 200);
    EXPECT_EQ(tiles.columns(), 2);
}

} // namespace
