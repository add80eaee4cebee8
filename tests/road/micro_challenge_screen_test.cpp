/*
 * Opens the real screen on a navigator and checks what the player sees and which callbacks fire.
 * Most tests answer and tick through the run behind the screen, then read labels and press buttons
 * by object name; a few press a tile to cover the mouse path. A finished run is recorded and turns
 * the screen into a result view, where the close button calls onSolved only if the latest run was
 * solved. Closing takes effect in steps, so tests call settle() before they look at the routes
 * that are left.
 */
#include "../levels/support/scripted_random.h"
#include "games/views/micro_challenge/micro_challenge_kind.h"
#include "games/views/micro_challenge/micro_challenge_run.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "road_view_fixture.h"
#include "screenshots.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class MicroChallengeScreenTest : public RoadViewFixture
{
protected:
    // Opens a screen whose first run has the given kind, scripted as the first random draw. The
    // callbacks write into the fixture, so a test can tell a recorded run from a solved one.
    MicroChallengeScreen *open(int requiredCorrect, MicroChallengeKind kind = MicroChallengeKind::quickMath)
    {
        auto random = std::make_unique<ScriptedRandom>(std::initializer_list<double>{double(int(kind))});
        random->continueWith(9);
        screen = MicroChallengeScreen::open(*navigator,
            {.requiredCorrect = requiredCorrect,
                .label = u"End session (-50 XP)"_s,
                .source = u"session_exit"_s,
                .onSolved =
                    [this](const CognitiveGameResult &result) {
                        solvedWith.append(result);
                        // Taken inside the callback, because the count afterwards could not show
                        // whether the screen closed before or after it.
                        routesWhenSolved = int(navigator->routes().size());
                    },
                .record = [this](const CognitiveGameResult &result) { recorded.append(result); }},
            std::move(random));
        return screen;
    }

    template <typename T> T *find(const QString &name) const { return screen->findChild<T *>(name); }
    QString text(const QString &name) const { return find<QLabel>(name)->text(); }

    // Answers the right ones first, then the wrong ones, and ticks to the end. The answers suit
    // quick math only; with both counts at zero it runs out a puzzle of any kind.
    void play(int correct, int wrong)
    {
        MicroChallengeRun &run = screen->run();
        for (int i = 0; i < correct; ++i)
            run.tapNumber(run.answer());
        for (int i = 0; i < wrong; ++i)
            run.tapNumber(-1);
        while (!run.isFinished())
            run.tick();
    }

    // Not owned here. Once the route is closed and settle() has run, it must not be used until the
    // next open().
    MicroChallengeScreen *screen = nullptr;
    QList<CognitiveGameResult> solvedWith;
    QList<CognitiveGameResult> recorded;
    // Stays at -1 until onSolved is called.
    int routesWhenSolved = -1;
};

TEST_F(MicroChallengeScreenTest, PlayingViewShowsTagCountdownAndCount)
{
    open(3);
    EXPECT_EQ(text(u"micro_challenge_tag"_s), u"MC2 \u2022 QUICK MATH"_s);
    auto *countdown = find<TabularLabel>(u"micro_challenge_countdown"_s);
    EXPECT_EQ(countdown->text(), u"0:30"_s);
    // 30 - 24 leaves 6 seconds, shown with a leading zero.
    for (int i = 0; i < 24; ++i)
        screen->run().tick();
    EXPECT_EQ(countdown->text(), u"0:06"_s);
    screen->run().tick();
    EXPECT_EQ(countdown->text(), u"0:05"_s);

    // A tile answers on press, before any release.
    const int answer = screen->run().answer();
    // Tiles are named by their position among the choices, so the position of the answer leads to
    // the right tile.
    const int index = int(screen->run().mathChoices().indexOf(answer));
    QTest::mousePress(find<QWidget>(u"micro_number_%1"_s.arg(index)), Qt::LeftButton);
    EXPECT_EQ(screen->run().correct(), 1);
    EXPECT_EQ(text(u"micro_challenge_correct"_s), u"1 correct"_s);
}

TEST_F(MicroChallengeScreenTest, BackIsRefusedWhilePlayingAndClosesWithoutCallbackAfter)
{
    // With no requirement the run below counts as solved, so a missing callback can only come from
    // leaving by back.
    open(0);
    // True here means that the request was handled, not that the screen closed: the route is still
    // on top.
    EXPECT_TRUE(navigator->maybePop());
    EXPECT_EQ(navigator->topRoute()->content(), screen) << "a running puzzle cannot be left";
    play(2, 0);
    EXPECT_TRUE(navigator->maybePop());
    settle();
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_TRUE(solvedWith.isEmpty()) << "back navigation never calls onSolved";
}

TEST_F(MicroChallengeScreenTest, AnUnsolvedRunOffersTryAgainAndLeavesWithoutAction)
{
    open(3);
    // No answer at all still earns the lowest score and its 9 XP, but does not meet the
    // requirement of three.
    play(0, 0);
    EXPECT_EQ(text(u"micro_result_headline"_s), u"NOT SOLVED YET"_s);
    EXPECT_EQ(text(u"micro_result_score"_s), u"60"_s);
    EXPECT_EQ(text(u"micro_result_summary"_s), u"0 correct \u2022 0% accuracy \u2022 +9 XP"_s);
    EXPECT_EQ(
        text(u"micro_result_hint"_s), u"Get at least 3 right with half your answers correct to unlock the exit."_s);
    EXPECT_EQ(find<DeskButton>(u"micro_result_replay"_s)->text(), u"Try Again"_s);
    auto *close = find<DeskPrimaryButton>(u"micro_result_close"_s);
    EXPECT_EQ(close->text(), u"Back to Vorez"_s);
    // The same button that would run the action on a solved run only closes the screen here.
    close->click();
    settle();
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_TRUE(solvedWith.isEmpty());
}

TEST_F(MicroChallengeScreenTest, ASolvedRunCallsBackOnceAfterClosing)
{
    open(3);
    // Three of six is the least that solves a requirement of three: the count is met and exactly
    // half are right.
    play(3, 3);
    EXPECT_EQ(text(u"micro_result_headline"_s), u"PUZZLE SOLVED"_s);
    EXPECT_FALSE(find<QLabel>(u"micro_result_hint"_s)->isVisible());
    EXPECT_EQ(find<DeskButton>(u"micro_result_replay"_s)->text(), u"One More"_s);
    auto *close = find<DeskPrimaryButton>(u"micro_result_close"_s);
    EXPECT_EQ(close->text(), u"End session (-50 XP)"_s);
    close->click();
    // The second click arrives before settle() has removed the screen, as a fast double click
    // would. It must not run the action again.
    close->click();
    settle();
    ASSERT_EQ(solvedWith.size(), 1);
    EXPECT_EQ(routesWhenSolved, 1) << "the screen is closed before the callback";
    EXPECT_EQ(solvedWith[0].metrics["source"], "session_exit");
    EXPECT_EQ(solvedWith[0].metrics["correct"], 3);
}

TEST_F(MicroChallengeScreenTest, ALongExitLabelIsNeverCutOnANarrowScreen)
{
    open(3);
    play(3, 3);
    auto *replay = find<DeskButton>(u"micro_result_replay"_s);
    auto *close = find<DeskPrimaryButton>(u"micro_result_close"_s);
    // The return to 900 checks that the buttons go back side by side after having been stacked.
    for (const int width : {900, 400, 900}) {
        SCOPED_TRACE(width);
        window->resize(width, 760);
        // The fixture puts no layout on the window, so the navigator is resized by hand along with
        // it.
        navigator->resize(window->size());
        settle();
        // A button at least as wide as its size hint has room for its whole label.
        EXPECT_GE(close->width(), close->sizeHint().width());
        EXPECT_GE(replay->width(), replay->sizeHint().width());
        EXPECT_FALSE(close->geometry().intersects(replay->geometry()));
        // Side by side where both fit, the exit under the replay where they do not.
        EXPECT_EQ(close->y() == replay->y(), width == 900);
    }
}

TEST_F(MicroChallengeScreenTest, WithoutABarEveryRunConvertsTheUrge)
{
    open(0, MicroChallengeKind::flashRecall);
    // Nothing is answered, yet the close button below must call onSolved, since a requirement of
    // zero is met by any finished run.
    play(0, 0);
    EXPECT_EQ(text(u"micro_result_headline"_s), u"URGE CONVERTED"_s);
    EXPECT_EQ(find<DeskButton>(u"micro_result_replay"_s)->text(), u"One More"_s);
    find<DeskPrimaryButton>(u"micro_result_close"_s)->click();
    settle();
    EXPECT_EQ(solvedWith.size(), 1);
}

TEST_F(MicroChallengeScreenTest, OnlyTheLastRunCounts)
{
    open(3);
    play(3, 0);
    // The first run would have unlocked the exit. The replay below throws that away, and its own
    // result decides.
    ASSERT_TRUE(screen->run().isSolved(3));
    find<DeskButton>(u"micro_result_replay"_s)->click();
    EXPECT_EQ(find<QWidget>(u"micro_challenge_playing"_s)->isVisible(), true);
    EXPECT_NE(screen->run().kind(), MicroChallengeKind::quickMath);
    // The replay is of another kind and gets no answers, so it ends unsolved.
    while (!screen->run().isFinished())
        screen->run().tick();
    auto *close = find<DeskPrimaryButton>(u"micro_result_close"_s);
    EXPECT_EQ(close->text(), u"Back to Vorez"_s);
    close->click();
    settle();
    EXPECT_TRUE(solvedWith.isEmpty());
    ASSERT_EQ(recorded.size(), 2) << "every finished run is recorded, the replay too";
    EXPECT_EQ(recorded[0].gameCode, u"MC2"_s);
    // A replay never repeats the kind just played, so its code has to differ.
    EXPECT_NE(recorded[1].gameCode, u"MC2"_s);
}

TEST_F(MicroChallengeScreenTest, FlashRecallBoardShowsMemorisingThenTaps)
{
    open(3, MicroChallengeKind::flashRecall);
    EXPECT_EQ(text(u"micro_challenge_flash_status"_s), u"MEMORISE"_s);
    // Read while the board still shows the targets, then used after memorising to press that same
    // cell.
    const int target = *screen->run().targets().begin();
    EXPECT_TRUE(find<QWidget>(u"micro_tile_8"_s)->isVisible());
    // A board of three by three uses tiles 0 to 8. Tile 9 exists for larger boards and is only
    // hidden, which is why it can be looked up here.
    EXPECT_FALSE(find<QWidget>(u"micro_tile_9"_s)->isVisible()) << "round 1 is three by three";
    screen->run().endMemorising();
    EXPECT_EQ(text(u"micro_challenge_flash_status"_s), u"TAP THE TILES"_s);
    QTest::mousePress(find<QWidget>(u"micro_tile_%1"_s.arg(target)), Qt::LeftButton);
    EXPECT_TRUE(screen->run().found().contains(target));
}

// Each board while playing, and the result after it, reads in either theme at the smallest size.
TEST_F(MicroChallengeScreenTest, EveryBoardReadsInBothThemes)
{
    window->resize(760, 560);
    navigator->resize(760, 560);
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        const QString theme = dark ? u"dark"_s : u"light"_s;
        for (const MicroChallengeKind kind :
            {MicroChallengeKind::colorClash, MicroChallengeKind::quickMath, MicroChallengeKind::flashRecall}) {
            open(3, kind);
            // Moves on to the board that takes taps; otherwise the picture would show the
            // memorising phase.
            if (kind == MicroChallengeKind::flashRecall)
                screen->run().endMemorising();
            settle();
            const QString name = u"micro_challenge_"_s + info(kind).memberName + u'_' + theme;
            saveScreenshot(*window, name);
            // One result picture per theme is enough, so it is taken from the last kind only.
            if (kind == MicroChallengeKind::flashRecall) {
                play(0, 0);
                settle();
                saveScreenshot(*window, u"micro_challenge_result_"_s + theme);
            }
            // Taken out directly, because going back is refused while a puzzle runs, and two of
            // the three kinds are still running here.
            navigator->removeRoute(navigator->routeOf(screen));
            settle();
        }
    }
}

} // namespace
