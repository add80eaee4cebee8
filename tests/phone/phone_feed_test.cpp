/*
 * Drives the feed of games, where a page can be left only once its game is finished. The fixture
 * registers a fake view for the game types in the pool, so a test ends a game by calling finish,
 * which passes a chosen result to the feed through onComplete. The tests then read the result
 * line, the pill's totals and the current page. Games are drawn from a seeded random source, which
 * makes each run repeatable.
 */
#include "games/levels/level_random.h"
#include "games/views/game_kit/game_registry.h"
#include "phone_running_fixture.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/feed/feed_game_pool.h"
#include "screens/feed/stellwick_feed_screen.h"
#include "screens/hub/stellwick_hub_screen.h"
#include "screens/main_shell.h"
#include "ui/app_colors.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// A game view that finishes when the test says so, with the result the test chose.
class FeedFakeGame final : public QWidget
{
public:
    explicit FeedFakeGame(GameParams params)
        : m_params(std::move(params))
    { }

    const GameParams &params() const { return m_params; }
    void finish(double accuracy, int xp)
    {
        // Only accuracy and XP vary between runs; the feed hears of the end through this callback,
        // just as from a real game.
        m_params.onComplete({.score = 700, .accuracy = accuracy, .xpEarned = xp, .insight = u"Sharp today."_s});
    }

private:
    GameParams m_params;
};

class PhoneFeedTest : public PhoneRunningFixture
{
protected:
    void SetUp() override
    {
        PhoneRunningFixture::SetUp();
        // Each type in the pool gets the fake, so whichever game the seed draws, the test can find
        // it and finish it.
        for (const FeedGame &game : feedGamePool())
            GameRegistry::set(game.type, [](const GameParams &params) { return new FeedFakeGame(params); });
    }
    void TearDown() override
    {
        // The registry is reached through static calls, not through the fixture, so the fakes
        // would otherwise stay registered after the test.
        GameRegistry::clear();
        PhoneRunningFixture::TearDown();
    }
    StellwickFeedScreen *openFeed(unsigned int seed)
    {
        showPhoneShell();
        auto *feed = new StellwickFeedScreen(controller(), std::make_unique<SeededLevelRandom>(seed));
        navigator->pushRoute(RouteKind::page, feed);
        settle();
        return feed;
    }
    static FeedFakeGame *game(StellwickFeedScreen *feed, int page, int attempt)
    {
        // The name holds page and attempt: game(feed, 0, 1) looks for "feed-game-0-1", the first
        // page's second run. FeedFakeGame has no Q_OBJECT, so the cast is a dynamic_cast; a
        // missing view gives null.
        return dynamic_cast<FeedFakeGame *>(feed->findChild<QWidget *>(u"feed-game-%1-%2"_s.arg(page).arg(attempt)));
    }
    static QString resultLine(StellwickFeedScreen *feed)
    {
        auto *line = feed->findChild<QLabel *>(u"feed_result_line"_s);
        // Visibility is asked relative to the feed; a hidden line gives an empty text just as a
        // missing one does.
        return line && line->isVisibleTo(feed) ? line->text() : QString();
    }
};

TEST_F(PhoneFeedTest, NeighbouringPagesNeverHoldTheSameGame)
{
    for (unsigned int seed : {1u, 7u, 42u}) {
        // This feed is never shown: the order of games can be asked for without opening a page.
        StellwickFeedScreen feed(controller(), std::make_unique<SeededLevelRandom>(seed));
        QSet<QString> seen;
        for (int page = 0; page < 300; ++page) {
            seen.insert(feed.gameAt(page).code);
            if (page > 0) {
                EXPECT_NE(feed.gameAt(page).code, feed.gameAt(page - 1).code) << seed << " page " << page;
            }
        }
        EXPECT_EQ(seen.size(), 7) << seed;
    }
    const QList<FeedGame> &pool = feedGamePool();
    ASSERT_EQ(pool.size(), 7);
    EXPECT_EQ(pool[0].code, u"F02"_s);
    EXPECT_EQ(pool[3].count, 4);
    EXPECT_EQ(pool[4].name, u"Arrow Vorez"_s);
    EXPECT_EQ(pool[6].count, 18);
}

TEST_F(PhoneFeedTest, APageMovesOnlyOnceItsGameIsFinishedAndPlayAgainBanksTheXp)
{
    StellwickFeedScreen *feed = openFeed(3);
    EXPECT_EQ(feed->pillText(), u"0 played \u2022 +0 XP"_s);
    FeedFakeGame *first = game(feed, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->params().embedded);
    EXPECT_EQ(first->params().count, feed->gameAt(0).count);

    // Unfinished: no page turns, by call, wheel or drag.
    EXPECT_FALSE(feed->goToPage(1));
    QTest::keyClick(feed, Qt::Key_Down);
    // A drag of 300 pixels up, longer than the 200 that turns the page further down once its game
    // is finished.
    QTest::mousePress(feed, Qt::LeftButton, {}, QPoint(200, 600));
    QTest::mouseRelease(feed, Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_EQ(feed->currentPage(), 0);

    first->finish(0.874, 42);
    settle();
    EXPECT_EQ(resultLine(feed), u"87% accuracy \u2022 +42 XP"_s);
    EXPECT_EQ(feed->pillText(), u"1 played \u2022 +42 XP"_s);
    saveScreenshot(*navigator, u"phone_feed_result_dark"_s);
    AppColors::setDark(false);
    feed->update();
    settle();
    saveScreenshot(*navigator, u"phone_feed_result_light"_s);
    // Back to dark, so the steps below run in the theme the test began with.
    AppColors::setDark(true);

    // Dragging a finished page brings the next game's preview up under it.
    auto *below = feed->findChild<QWidget *>(u"feed_preview_below"_s);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(feed->findChild<QWidget *>(u"feed_preview_above"_s), nullptr) << "nothing above the first page";
    EXPECT_GE(below->y(), feed->height());
    const QPointF start(200, 600);
    QMouseEvent press(QEvent::MouseButtonPress, start, feed->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(feed, &press);
    const QPointF dragged(200, 400);
    // A move event names no button of its own; the held left button is passed in the last set,
    // which is how the feed can tell a drag from a hover.
    QMouseEvent move(QEvent::MouseMove, dragged, feed->mapToGlobal(dragged), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(feed, &move);
    // The finger went from 600 to 400, so the preview has come up by the same 200 pixels.
    EXPECT_EQ(below->y(), feed->height() - 200);
    // Released at the press point, the drag adds up to zero although it passed through 200 pixels.
    QMouseEvent release(QEvent::MouseButtonRelease, start, feed->mapToGlobal(start), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(feed, &release);
    EXPECT_EQ(feed->currentPage(), 0) << "let go where it began";
    EXPECT_GE(below->y(), feed->height());

    QTest::mouseClick(feed->findChild<QAbstractButton *>(u"feed_play_again"_s), Qt::LeftButton);
    settle();
    FeedFakeGame *again = game(feed, 0, 1);
    ASSERT_NE(again, nullptr) << "a fresh view of the same game";
    // Playing again takes the page out of the played count but keeps its XP; the next finish adds
    // 30 to the 42 for 72.
    EXPECT_EQ(feed->pillText(), u"0 played \u2022 +42 XP"_s);
    EXPECT_FALSE(feed->goToPage(1));
    again->finish(0.5, 30);
    settle();
    EXPECT_EQ(feed->pillText(), u"1 played \u2022 +72 XP"_s);

    // Dragging up shows the next game; back again shows the first page's card.
    QTest::mousePress(feed, Qt::LeftButton, {}, QPoint(200, 600));
    QTest::mouseRelease(feed, Qt::LeftButton, {}, QPoint(200, 400));
    settle();
    EXPECT_EQ(feed->currentPage(), 1);
    // The game is used without a check a few lines down, so the test must stop here if the page
    // has none.
    ASSERT_NE(game(feed, 1, 0), nullptr);
    EXPECT_FALSE(feed->goToPage(0)) << "an unfinished page cannot be left, down either";
    game(feed, 1, 0)->finish(1.0, 10);
    settle();
    EXPECT_TRUE(feed->goToPage(0));
    settle();
    // The card shows the page's last run alone, 50% and 30 XP, while the pill has the total: 42 +
    // 30 + 10 = 82.
    EXPECT_EQ(resultLine(feed), u"50% accuracy \u2022 +30 XP"_s);
    EXPECT_EQ(feed->pillText(), u"2 played \u2022 +82 XP"_s);

    QTest::mouseClick(feed->findChild<QAbstractButton *>(u"feed_close"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(PhoneFeedTest, TheHubsFeedCardOpensAFreshFeed)
{
    MainShell *shell = showPhoneShell();
    shell->selectTab(MainShell::vorez);
    settle();
    auto *card = find<QAbstractButton>(u"feature_card_feed"_s);
    ASSERT_NE(card, nullptr);
    card->click();
    settle();
    auto *feed = qobject_cast<StellwickFeedScreen *>(topContent());
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->pillText(), u"0 played \u2022 +0 XP"_s);
    EXPECT_EQ(feed->currentPage(), 0);
}

} // namespace
