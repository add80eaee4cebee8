/*
 * Tests the brain card on the home page: where its challenge button leads before and after the
 * day's challenge is done, and when its skill map appears. The card sits in the fixture's
 * navigator and shows the controller's state as of its last refresh, so a test that changes the
 * controller calls refresh before looking at the card again.
 */
#include "hub_fixture.h"

#include "await.h"
#include "desktop/home/home_brain_card.h"
#include "screens/brain/daily_challenge_screen.h"
#include "state/vorez_controller.h"
#include "widgets/brain/skill_map.h"

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

class HomeBrainPlayTest : public HubFixture
{
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        start();
        // The last callback reads the card member when it runs, not here, so it finds the card
        // that this line assigns.
        card = new HomeBrainCard(
            {}, [this] { ++gamesOpened; }, [this] { DailyChallengeScreen::open(card, controller(), false); });
        navigator->setHome(card);
        card->refresh(controller());
    }

    HomeBrainCard *card = nullptr;
    int gamesOpened = 0;
};

TEST_F(HomeBrainPlayTest, PlayOpensTodaysChallengeUntilItIsDone)
{
    press(u"home_challenge_button"_s);
    // The one route is the home page itself.
    EXPECT_EQ(navigator->routes().size(), 1) << "no challenge before its games exist";

    TestGame::registerAll();
    press(u"home_challenge_button"_s);
    settle();
    ASSERT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(navigator->topRoute()->content()->objectName(), u"daily_challenge_screen"_s);
    EXPECT_EQ(textOf(u"daily_lineup_tag"_s), u"TODAY'S WORKOUT"_s);
    navigator->popToFirst();
    settle();

    // Once the day is marked done, the same button runs the gamesOpened callback and pushes no
    // route.
    awaitOrFail(controller().markDailyChallengeDone());
    card->refresh(controller());
    press(u"home_challenge_button"_s);
    EXPECT_EQ(gamesOpened, 1);
    EXPECT_EQ(navigator->routes().size(), 1);
}

TEST_F(HomeBrainPlayTest, SkillMapDrawsOnceThreeGamesHaveAScore)
{
    auto *map = find<SkillMap>(u"skill_map"_s);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->isVisibleTo(card));
    // Three is the smallest number of played games that gives a map.
    for (Game game : {Game::stroop, Game::digitSpan, Game::reactionTest})
        awaitOrFail(controller().recordCognitiveGameResult(resultOf(game, 10, 700)));
    card->refresh(controller());
    EXPECT_TRUE(map->isVisibleTo(card));
    EXPECT_EQ(map->size(), QSize(72, 72));
    EXPECT_EQ(SkillMapScores::playedCount(map->scores()), 3);
}

} // namespace
