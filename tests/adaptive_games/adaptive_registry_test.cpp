/*
 * Opens six games from the hub screen's own cards and checks the level or the trial count each one
 * starts with. SetUp fills the game registry and makes the hub the navigator's home; openCard()
 * clicks a card and hands back the page it opened, and the game's back button returns to the hub
 * before the next card is clicked.
 */
#include "adaptive_game_fixture.h"

#include "await.h"
#include "games/views/adaptive_games/adaptive_games.h"
#include "games/views/digit_span/digit_span_game.h"
#include "games/views/digit_span/digit_span_run.h"
#include "games/views/flanker/flanker_game.h"
#include "games/views/flanker/flanker_run.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/n_back/n_back_game.h"
#include "games/views/n_back/n_back_run.h"
#include "games/views/reaction_test/reaction_run.h"
#include "games/views/reaction_test/reaction_test_game.h"
#include "games/views/sart/sart_game.h"
#include "games/views/sart/sart_run.h"
#include "games/views/stroop/stroop_game.h"
#include "games/views/stroop/stroop_run.h"
#include "screens/brain/brain_training_screen.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

class AdaptiveRegistryTest : public AdaptiveGameFixture
{
protected:
    void SetUp() override
    {
        AdaptiveGameFixture::SetUp();
        registerAdaptiveGames();
        navigator->setHome(new BrainTrainingScreen(controller(), true));
    }
    void TearDown() override
    {
        // The registry is static, so its entries would otherwise outlive this fixture and reach
        // later tests.
        GameRegistry::clear();
        AdaptiveGameFixture::TearDown();
    }

    // Returns null both when the hub has no such card and when the page on top is not a Game,
    // since qobject_cast checks the type. The caller has to assert on it before use.
    template <typename Game> Game *openCard(const QString &code)
    {
        auto *card = find<QAbstractButton>(u"game_card_"_s + code);
        if (!card)
            return nullptr;
        card->click();
        settle();
        return qobject_cast<Game *>(navigator->topRoute()->content());
    }
};

TEST_F(AdaptiveRegistryTest, TheHubsCardsOpenTheGamesAtTheirLevelsAndCounts)
{
    // A result recorded beforehand moves the flanker level off 4, so a card that ignored the
    // stored level would be caught.
    awaitOrFail(controller().recordCognitiveGameResult(resultOf(CognitiveGameType::flanker, 60)));
    const int flankerLevel = controller().levelFor(CognitiveGameType::flanker);
    ASSERT_NE(flankerLevel, 4);

    auto *flanker = openCard<FlankerGame>(u"F10"_s);
    ASSERT_NE(flanker, nullptr);
    EXPECT_EQ(flanker->run().trials(), 16);
    EXPECT_EQ(flanker->run().level(), flankerLevel);
    press(u"flanker_back"_s);

    auto *sart = openCard<SartGame>(u"F12"_s);
    ASSERT_NE(sart, nullptr);
    EXPECT_EQ(sart->run().trials(), 45);
    press(u"sart_back"_s);

    auto *nBack = openCard<NBackGame>(u"F13"_s);
    ASSERT_NE(nBack, nullptr);
    EXPECT_EQ(nBack->run().trials(), 20);
    press(u"n_back_back"_s);

    auto *digitSpan = openCard<DigitSpanGame>(u"M02"_s);
    ASSERT_NE(digitSpan, nullptr);
    EXPECT_EQ(digitSpan->run().level(), 4);
    press(u"digit_span_back"_s);

    auto *reaction = openCard<ReactionTestGame>(u"S01"_s);
    ASSERT_NE(reaction, nullptr);
    EXPECT_EQ(reaction->run().totalTrials(), 6);
    press(u"reaction_back"_s);

    auto *stroop = openCard<StroopGame>(u"F02"_s);
    ASSERT_NE(stroop, nullptr);
    EXPECT_EQ(stroop->run().totalTrials(), 7);
    press(u"stroop_back"_s);
    EXPECT_EQ(navigator->routes().size(), 1);
    drain();
    // The one log belongs to the result recorded at the start; backing out of six games adds none.
    EXPECT_EQ(brainLogs().size(), 1);
}

} // namespace
