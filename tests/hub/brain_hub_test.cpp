/*
 * Runs the brain training hub as the navigator's home page and checks the texts, icons and routes
 * that follow from the controller's state. A typical test changes that state through the
 * controller or by finishing a TestGame, calls refresh() on the hub, and reads the widgets back by
 * object name. Time comes from the fixture's clock, so a test can cross midnight by advancing it.
 * Games are registered inside the tests that need them; the others run against a hub whose games
 * cannot be opened.
 */
#include "hub_fixture.h"

#include "await.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/game_registry.h"
#include "material_names.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/brain/daily_challenge_screen.h"
#include "screens/brain/level_map_cell.h"
#include "screens/brain/level_map_screen.h"
#include "screenshots.h"
#include "services/cognitive_engine.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/icon_view.h"

#include <QScrollArea>

using namespace Qt::StringLiterals;
using Game = CognitiveGameType;

namespace {

// Puts a fresh hub at the bottom of the route stack for each test, so a route count of 1 means
// that nothing is open above it.
class BrainHubTest : public HubFixture
{
protected:
    // The hub is built from controller(), so it comes after the base set-up and start().
    // TestGame::registerAll() is left out on purpose: CardsOpenTheirScreensOnlyWhenTheGameExists
    // needs the state before it.
    void SetUp() override
    {
        HubFixture::SetUp();
        start();
        hub = new BrainTrainingScreen(controller(), true);
        navigator->setHome(hub);
    }

    // Returns a marker text when the chip is not found, so a wrong code shows up as a failed
    // comparison instead of a null dereference.
    QString chip(const QString &code) const
    {
        auto *view = find<GameChip>(u"game_chip_"_s + code);
        return view ? view->text() : u"<missing>"_s;
    }
    // Joins badge, XP chip and button into one string, so that a single comparison proves the
    // three changed together and none kept the text of an earlier state.
    QString dailyTexts() const
    {
        return textOf(u"daily_badge"_s) + u" | "_s + find<GameChip>(u"daily_xp"_s)->text() + u" | "_s
            + find<GameChip>(u"daily_button"_s)->text();
    }
    void tap(const QString &key)
    {
        find<QAbstractButton>(key)->click();
        drain();
        settle();
    }
    // Object name of the page on top of the stack; the tests use it to tell which screen a tap
    // opened.
    QString topKey() const { return navigator->topRoute()->content()->objectName(); }

    // Borrowed pointer to the page handed to setHome(); the fixture does not delete it.
    BrainTrainingScreen *hub = nullptr;
};

TEST_F(BrainHubTest, DailyCardFollowsTodaysMarksOnly)
{
    EXPECT_EQ(dailyTexts(), u"RECOMMENDED TODAY • 2 MIN | +100 BONUS XP | START"_s);
    // The expected line comes from a plan built here by the same engine, so the test holds
    // whichever games the engine picks for the day.
    EXPECT_EQ(textOf(u"daily_description"_s),
        BrainTrainingScreen::planLine(controller().cognitiveEngine().buildDailyChallenge()));

    awaitOrFail(controller().markDailyChallengeDone());
    // The marks are set straight on the controller, so the hub is told to re-read them before its
    // texts are compared.
    hub->refresh();
    EXPECT_EQ(dailyTexts(), u"COMPLETED TODAY ✓ | BONUS ROUND +50 XP | BONUS"_s);
    EXPECT_EQ(textOf(u"daily_description"_s), u"Nice work. Come back tomorrow, or play a bonus round now."_s);
    awaitOrFail(controller().setBonusChallengeUnlocked(true));
    hub->refresh();
    EXPECT_EQ(dailyTexts(), u"BONUS ROUND UNLOCKED | +50 BONUS XP | PLAY BONUS"_s);

    // Past midnight both marks are yesterday's.
    clock->advance(24LL * 3600 * 1000);
    // The clock has moved 86,400,000 ms, exactly one day. Nothing clears the marks here; they stop
    // counting because they belong to another date.
    hub->refresh();
    EXPECT_EQ(dailyTexts(), u"RECOMMENDED TODAY • 2 MIN | +100 BONUS XP | START"_s);
    // A bonus mark without today's done mark still reads as not done.
    awaitOrFail(controller().setBonusChallengeUnlocked(true));
    hub->refresh();
    // The state is checked as well as the badge, since the unlock set a moment ago is today's and
    // would show the bonus round if it were looked at before the done mark.
    EXPECT_EQ(BrainTrainingScreen::dailyState(controller()), BrainTrainingScreen::DailyState::notDone);
    EXPECT_EQ(textOf(u"daily_badge"_s), u"RECOMMENDED TODAY • 2 MIN"_s);
}

TEST_F(BrainHubTest, PlanLineNamesTheGamesAndThePriorityDomain)
{
    // A hand-made plan fixes the games and their order, so the whole sentence can be compared word
    // for word.
    DailyChallengePlan plan;
    plan.games = {Game::reactionTest, Game::stroop, Game::schulteTable, Game::digitSpan};
    plan.priorityDomain = CognitiveDomain::speed;
    EXPECT_EQ(BrainTrainingScreen::planLine(plan),
        u"Today: Reaction Test • Stroop Test • Schulte Table • Digit Span, with two for Speed."_s);
}

TEST_F(BrainHubTest, CatalogueChipsShowCampaignAndAdaptiveLevels)
{
    // Two kinds of level appear on the chips: M01 has a campaign and starts at "LV 1", while S01
    // and F13 show an adaptive level as "LVL 4".
    EXPECT_EQ(textOf(u"brain_games_count"_s), u"12 games"_s);
    EXPECT_EQ(chip(u"M01"_s), u"M01 • LV 1"_s);
    EXPECT_EQ(chip(u"S01"_s), u"S01 • LVL 4"_s);
    EXPECT_EQ(chip(u"F13"_s), u"F13 • LVL 4"_s);
    // Clears the whole campaign with one star per level. The chip names the level to play next, so
    // clearing level 1 would give LV 2, but after level 100 it stays at LV 100 instead of moving
    // to 101.
    for (int level = 1; level <= 100; ++level)
        awaitOrFail(controller().saveLevelResult(Game::memoryGrid, level, 1));
    hub->refresh();
    EXPECT_EQ(chip(u"M01"_s), u"M01 • LV 100"_s);
}

// Each catalogue card's tile shows the icon font's glyph of the game's name for it.
TEST_F(BrainHubTest, CatalogueCardsShowTheirGamesIcons)
{
    // Twelve pairs, as many as the catalogue's "12 games", so a card with a wrong icon cannot slip
    // through unlisted.
    const QList<std::pair<Game, QString>> icons{{Game::memoryGrid, u"grid_4x4"_s}, {Game::reactionTest, u"speed"_s},
        {Game::stroop, u"bolt"_s}, {Game::digitSpan, u"pin"_s}, {Game::wordRecall, u"memory"_s},
        {Game::mentalMath, u"calculate"_s}, {Game::logicPatterns, u"account_tree"_s}, {Game::schulteTable, u"apps"_s},
        {Game::flanker, u"compare_arrows"_s}, {Game::objectTracking, u"track_changes"_s}, {Game::sart, u"visibility"_s},
        {Game::nBack, u"grid_view"_s}};
    for (const auto &[game, name] : icons) {
        // An unknown name gives an empty optional. The assertion below stops the test there,
        // before the glyph is dereferenced.
        const std::optional<char16_t> glyph = materialGlyph(name);
        ASSERT_TRUE(glyph.has_value()) << name.toStdString();
        auto *card = find(u"game_card_"_s + code(game));
        ASSERT_NE(card, nullptr) << name.toStdString();
        // The tile's icon comes first; the play button's last.
        const QList<IconView *> views = card->findChildren<IconView *>();
        ASSERT_FALSE(views.isEmpty()) << name.toStdString();
        EXPECT_EQ(views.first()->icon(), *glyph) << name.toStdString();
        // Equal code points do not prove that anything is drawn: a glyph absent from the font
        // would still match above, so the font itself is asked too.
        EXPECT_TRUE(QFontMetrics(Fonts::icons(26)).inFont(QChar(*glyph))) << name.toStdString();
    }
}

// The hub's cards read in either theme at the smallest size, from the daily card to the catalogue.
TEST_F(BrainHubTest, TheHubReadsInBothThemes)
{
    window->resize(760, 560);
    navigator->resize(760, 560);
    QScrollArea *scroll = hub->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        const QString theme = dark ? u"dark"_s : u"light"_s;
        for (const QString &key : {u"daily_challenge_card"_s, u"game_card_M03"_s, u"game_card_F13"_s}) {
            // The cards do not all fit in the small window, so each is scrolled into view, and the
            // layout settles before the picture is taken.
            scroll->ensureWidgetVisible(find(key), 0, 0);
            settle();
            saveScreenshot(*window, u"brain_hub_"_s + key + u'_' + theme);
        }
    }
}

TEST_F(BrainHubTest, CardsOpenTheirScreensOnlyWhenTheGameExists)
{
    // No game is registered yet, so neither this card nor the daily card may push a page; the
    // count stays at the hub alone.
    tap(u"game_card_S01"_s);
    EXPECT_EQ(navigator->routes().size(), 1);
    tap(u"daily_challenge_card"_s);
    EXPECT_EQ(navigator->routes().size(), 1);
    // The feed opens with or without games: a page without one shows only what it is.
    tap(u"feature_card_feed"_s);
    EXPECT_EQ(topKey(), u"stellwick_feed"_s);
    navigator->popToFirst();

    // Registered halfway through on purpose: the same hub, already built, has to notice that its
    // games exist now.
    TestGame::registerAll();
    tap(u"game_card_F10"_s);
    // Exactly one game also proves that the earlier taps created none behind the scenes.
    ASSERT_EQ(TestGame::made().size(), 1);
    EXPECT_EQ(TestGame::made().last()->contract.params().count, 16);
    EXPECT_FALSE(TestGame::made().last()->contract.params().embedded);
    // No level is passed for a game opened from the catalogue, which leaves the choice to the
    // player's adaptive level.
    EXPECT_FALSE(TestGame::made().last()->contract.params().level);
    navigator->popToFirst();
    tap(u"feature_card_connections"_s);
    EXPECT_EQ(topKey(), u"test_game_stellwickConnections"_s);
    navigator->popToFirst();

    tap(u"game_card_F12"_s);
    ASSERT_EQ(navigator->routes().size(), 2);
    TestGame *game = TestGame::made().last();
    EXPECT_EQ(game->contract.params().count, 45);
    // A perfect run raises the adaptive level by one, which the F12 chip shows as LVL 5 further
    // down.
    game->finish(1000, 1.0);
    press(u"game_result_primary"_s);
    settle();
    hub->refresh();
    EXPECT_EQ(chip(u"F12"_s), u"F12 • LVL 5"_s);

    // A campaign game opens its level map first; the game starts from the map's continue button,
    // at level 1 for a new player.
    tap(u"game_card_MAT01"_s);
    EXPECT_EQ(topKey(), u"level_map"_s);
    tap(u"level_map_continue"_s);
    EXPECT_EQ(topKey(), u"test_game_mentalMath"_s);
    EXPECT_EQ(TestGame::made().last()->contract.campaignLevel(), 1);
}

TEST_F(BrainHubTest, ACampaignRunMovesTheMapBelowAndOpensTheNextLevel)
{
    TestGame::registerAll();
    tap(u"game_card_M01"_s);
    tap(u"level_map_continue"_s);
    // Counted with the game on top, so an equal count later means that the next level replaced
    // this one and was not stacked over it.
    const qsizetype routes = navigator->routes().size();
    TestGame::made().last()->finish(820, 0.9, 0, 2);
    // The map lies under the game and its result sheet here, yet it must already show the two
    // stars and make level 2 current.
    EXPECT_EQ(find<LevelMapCell>(u"level_cell_1"_s)->stars(), 2);
    EXPECT_EQ(find<LevelMapCell>(u"level_cell_2"_s)->kind(), LevelMapCell::Kind::current);
    EXPECT_EQ(textOf(u"game_result_code"_s), u"M01 • LEVEL 1"_s);
    press(u"game_result_primary"_s);
    settle();
    EXPECT_EQ(navigator->routes().size(), routes);
    EXPECT_EQ(TestGame::made().last()->contract.campaignLevel(), 2);
    // Campaign level and difficulty differ: levels 1 to 5 share difficulty 1, so level 2 still
    // reports 1.
    EXPECT_EQ(TestGame::made().last()->contract.difficultyLevel(), 1);

    // No stars means level 2 is not cleared. The same primary button now leads back to the map,
    // and both the map and the hub chip stay at level 2.
    TestGame::made().last()->finish(200, 0.3, 0, 0);
    press(u"game_result_primary"_s);
    settle();
    EXPECT_EQ(topKey(), u"level_map"_s);
    EXPECT_EQ(textOf(u"level_map_progress"_s), u"Level 2"_s);
    hub->refresh();
    EXPECT_EQ(chip(u"M01"_s), u"M01 • LV 2"_s);
}

TEST_F(BrainHubTest, DoneCardUnlocksOneBonusRoundPerTap)
{
    TestGame::registerAll();
    awaitOrFail(controller().markDailyChallengeDone());
    hub->refresh();
    auto *card = find<QAbstractButton>(u"daily_challenge_card"_s);
    // The second click arrives before the first has been drained, and a third follows once the
    // screen is open. Together they may push one line-up, hence two routes.
    card->click();
    card->click();
    drain();
    settle();
    card->click();
    drain();
    EXPECT_TRUE(controller().isBonusChallengeUnlocked());
    ASSERT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(topKey(), u"daily_challenge_screen"_s);
    EXPECT_EQ(textOf(u"daily_lineup_tag"_s), u"BONUS ROUND"_s);

    // Leaving the line-up keeps the unlock for the rest of the day.
    press(u"daily_lineup_close"_s);
    drain();
    settle();
    EXPECT_EQ(navigator->routes().size(), 1);
    // The card is read without an explicit refresh(), so coming back from the line-up must have
    // brought it up to date.
    EXPECT_EQ(dailyTexts(), u"BONUS ROUND UNLOCKED | +50 BONUS XP | PLAY BONUS"_s);
    tap(u"daily_challenge_card"_s);
    EXPECT_EQ(textOf(u"daily_lineup_tag"_s), u"BONUS ROUND"_s);
}

TEST_F(BrainHubTest, NotDoneCardOpensTheRegularRound)
{
    TestGame::registerAll();
    awaitOrFail(controller().setBonusChallengeUnlocked(true));
    // A day passes after the unlock and no done mark was ever set, so the card has to open the
    // regular workout and not the bonus round.
    clock->advance(24LL * 3600 * 1000);
    tap(u"daily_challenge_card"_s);
    EXPECT_EQ(topKey(), u"daily_challenge_screen"_s);
    EXPECT_EQ(textOf(u"daily_lineup_tag"_s), u"TODAY'S WORKOUT"_s);
}

} // namespace
