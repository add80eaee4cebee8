#include "await.h"
#include "campaign_fixture.h"
#include "games/views/adaptive_games/adaptive_games.h"
#include "games/views/connections/connections_registration.h"
#include "games/views/game_kit/game_registry.h"
#include "games/views/memory_grid/memory_grid_registration.h"
#include "games/views/object_tracking/tracking_registration.h"
#include "games/views/quiz_level/quiz_level_registration.h"
#include "games/views/schulte_table/schulte_registration.h"
#include "games/views/word_recall/word_recall_registration.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_theme.h"

using namespace Qt::StringLiterals;

namespace {

class GameScreenshots : public CampaignFixture
{
protected:
    void TearDown() override
    {
        GameRegistry::clear();
        CampaignFixture::TearDown();
    }
};

// Every game a second into play, in both themes, for a person to look at.
TEST_F(GameScreenshots, EveryGameInBothThemes)
{
    registerAdaptiveGames();
    registerConnectionsGame();
    registerMemoryGridGame();
    registerTrackingGame();
    registerQuizLevelGames();
    registerSchulteGame();
    registerWordRecallGame();
    int shown = 0;
    // Each game is made in the theme it is shown in, as the program makes it.
    for (const bool dark : {true, false}) {
        awaitOrFail(controller().toggleDarkMode(dark));
        window->setPalette((dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).palette());
        for (const CognitiveGameType type : allCognitiveGameTypes()) {
            QWidget *game = GameRegistry::create(type, GameParams{.controller = &controller(), .level = 1});
            if (!game)
                continue;
            navigator->pushRoute(RouteKind::page, game);
            settle();
            advance(1000);
            ShellFixture::saveScreenshot(*navigator, u"game_"_s + memberName(type) + (dark ? u"_dark"_s : u"_light"_s));
            if (Route *route = navigator->routeOf(game))
                navigator->removeRoute(route);
            settle();
            ++shown;
        }
    }
    EXPECT_EQ(shown, 2 * int(allCognitiveGameTypes().size()));
}

} // namespace
