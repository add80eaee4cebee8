/*
 * Draws games in both themes, saves pictures of them and measures the level intro card. Both tests
 * register their games, switch the theme through the controller and the window's palette, then
 * create a game, push it as a page and settle before looking. The page is removed again before the
 * next game or theme comes up, so no game lives through a change of theme.
 */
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
#include "screenshots.h"
#include "state/vorez_controller.h"
#include "ui/app_theme.h"
#include "widgets/icon_view.h"

#include <QLabel>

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
        // Child widgets inherit the window's palette, so it is set before the game is made.
        window->setPalette((dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).palette());
        for (const CognitiveGameType type : allCognitiveGameTypes()) {
            QWidget *game = GameRegistry::create(type, GameParams{.controller = &controller(), .level = 1});
            // A type with no registered game is passed over here; the count at the end then falls
            // short and fails the test.
            if (!game)
                continue;
            navigator->pushRoute(RouteKind::page, game);
            settle();
            // The second passes in 50 ms steps, so timers started by other timers also get their
            // turn.
            advance(1000);
            saveScreenshot(*navigator, u"game_"_s + memberName(type) + (dark ? u"_dark"_s : u"_light"_s));
            // A game that has no route any more leaves nothing to remove.
            if (Route *route = navigator->routeOf(game))
                navigator->removeRoute(route);
            settle();
            ++shown;
        }
    }
    EXPECT_EQ(shown, 2 * int(allCognitiveGameTypes().size()));
}

// A level's intro card is as tall as its lines, each icon beside the first line of its text, in
// the smallest window as in a tall one.
TEST_F(GameScreenshots, TheIntroCardKeepsEachIconBesideItsText)
{
    registerMemoryGridGame();
    registerQuizLevelGames();
    for (const bool dark : {false, true}) {
        awaitOrFail(controller().toggleDarkMode(dark));
        window->setPalette((dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).palette());
        for (const QSize size : {QSize(760, 560), QSize(900, 900)}) {
            window->resize(size);
            // The fixture gives the window no layout, so the navigator is resized along with it.
            navigator->resize(size);
            for (const CognitiveGameType type : {CognitiveGameType::memoryGrid, CognitiveGameType::mentalMath}) {
                QWidget *game
                    = GameRegistry::create(type, GameParams{.controller = &controller(), .campaignLevel = 21});
                navigator->pushRoute(RouteKind::page, game);
                settle();
                const std::string name = memberName(type).toStdString() + " " + std::to_string(size.height());
                auto *card = game->findChild<QWidget *>(u"level_intro"_s);
                ASSERT_NE(card, nullptr) << name;
                // Wrapped text makes the height depend on the width, so the plain size hint is
                // used just for a card without such a link.
                const int wanted
                    = card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
                EXPECT_EQ(card->height(), wanted) << name;
                int lines = 0;
                for (const IconView *icon : card->findChildren<IconView *>()) {
                    const QRect iconBox(icon->mapTo(card, QPoint()), icon->size());
                    // The label laid out in the same row as the icon, to its right.
                    for (const QLabel *label : card->findChildren<QLabel *>()) {
                        const QRect text(label->mapTo(card, QPoint()), label->size());
                        // Both boxes are in the card's coordinates. An icon at x 20 and 18 wide
                        // has right() 37, so a label from x 37 on counts if the two overlap in
                        // height.
                        if (text.left() < iconBox.right() || text.bottom() < iconBox.top()
                            || text.top() > iconBox.bottom())
                            continue;
                        ++lines;
                        // The tops may differ by 8 pixels at most, so an icon centred beside a
                        // text of several lines would fail.
                        EXPECT_LE(std::abs(text.top() - iconBox.top()), 8)
                            << name << " " << label->text().toStdString();
                    }
                }
                // Without this an empty card, or one whose labels match no icon, would pass.
                EXPECT_GE(lines, 2) << name;
                if (size.height() == 560 && type == CognitiveGameType::mentalMath)
                    saveScreenshot(*navigator, u"level_intro_in_game_"_s + (dark ? u"dark"_s : u"light"_s));
                navigator->removeRoute(navigator->routeOf(game));
                settle();
            }
        }
    }
}

} // namespace
