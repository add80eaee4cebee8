/*
 * Follows a deep-link route from its string to what the user ends up seeing. The plain table
 * lookup is tested first; the fixture tests then sign in, show the shell, publish a route on the
 * controller and drain the event loop before they look at the tab, the navigator's routes or the
 * snack bar. The route value works as a one-shot mailbox: the shell empties it after handling,
 * even when it knows no such route. The puzzle tests go on to solve the challenge, press its exit
 * button and read from the fake host which window calls the blocking engine made.
 */
#include "await.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "micro_challenge_solving.h"
#include "navigation/navigator.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "screens/main_shell.h"
#include "screens/onboarding/onboarding_host.h"
#include "screens/onboarding/vorez_onboarding_host.h"
#include "screens/shell_deep_links.h"
#include "services/intercepted_app_event.h"
#include "services/notes/notes_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "widgets/desk/desk_primary_button.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Pins the lookup as an exact match: the trailing space in "notes " and the suffix in "progress/1"
// both miss. The routes for onboarding, auth and the gate puzzle miss here too, although the shell
// acts on them, because they open a page instead of choosing a tab.
TEST(ShellDeepLinks, EveryRouteOfTheTableAndNothingElse)
{
    const struct
    {
        const char16_t *route;
        // Two kinds of empty: no target at all means the route is not in the table, while a target
        // whose second part is empty names a tab and leaves the sub-tab alone.
        std::optional<ShellTarget> target;
    } cases[] = {
        {u"view_session", ShellTarget{0, std::nullopt}},
        {u"quick_start_25", ShellTarget{0, std::nullopt}},
        {u"vorez_games", ShellTarget{2, 0}},
        {u"ai_tutor", ShellTarget{2, 0}},
        {u"brain_training", ShellTarget{2, 0}},
        {u"progress", ShellTarget{2, 1}},
        {u"analytics", ShellTarget{2, 1}},
        {u"notes", ShellTarget{3, std::nullopt}},
        // Exact and case-sensitive.
        {u"Progress", std::nullopt},
        {u"notes ", std::nullopt},
        {u"progress/1", std::nullopt},
        {u"onboarding", std::nullopt},
        {u"auth", std::nullopt},
        {u"gate_puzzle:slack", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shellTargetForDeepLink(QString::fromUtf16(c.route)), c.target)
            << QString::fromUtf16(c.route).toStdString();
}

class ShellLinksTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown, so the onboarding host is
        // installed and removed while the base's set-up stands.
        ShellFixture::SetUp();
        VorezOnboardingHost::install();
    }
    void TearDown() override
    {
        // The current host outlives a single test, so it is cleared here or the next test would
        // start with it.
        OnboardingHost::setCurrent(nullptr);
        ShellFixture::TearDown();
    }
    MainShell *showShell()
    {
        // Qualified because this method hides the base's one; a bare call would recurse without
        // end.
        MainShell *shell = ShellFixture::showShell();
        drain();
        return shell;
    }
    void link(const QString &route)
    {
        // Publishing only sets the value. The shell's reaction is given time by the drain, so
        // callers can check the outcome straight after this returns.
        controller().deepLinkRoute().setValue(route);
        drain();
    }
    QString topName() const { return navigator->topRoute()->content()->objectName(); }
    MicroChallengeScreen *puzzle() const
    {
        // Null when the top page is some other widget, which lets a test assert that the puzzle
        // opened.
        return qobject_cast<MicroChallengeScreen *>(navigator->topRoute()->content());
    }
    // Solves the open puzzle and gives the text of its exit button.
    QString solvePuzzle()
    {
        MicroChallengeScreen *screen = puzzle();
        // Without a puzzle the empty text fails the caller's comparison, where a null screen would
        // crash the run.
        if (!screen)
            return {};
        solveMicroChallenge(screen->run(), 3);
        return screen->findChild<DeskPrimaryButton *>(u"micro_result_close"_s)->text();
    }
    void leavePuzzle()
    {
        // Needs an open and already solved puzzle: nothing here checks for null, and solvePuzzle
        // looks up the same button only after solving.
        puzzle()->findChild<DeskPrimaryButton *>(u"micro_result_close"_s)->click();
        settle();
        drain();
    }
    // An empty limit gates the app without a daily allowance. The limit also shows in the puzzle's
    // exit button: "Open Slack for 10 min" without one, "Open Slack" with 30.
    void gate(std::optional<int> minutesLimit)
    {
        awaitOrFail(controller().saveGatedApp(
            {.packageName = u"slack"_s, .appName = u"Slack"_s, .dailyMinutesLimit = minutesLimit}));
    }
    static DesktopBlockingChannel &engine() { return DesktopBlockingChannel::instance(); }
};

TEST_F(ShellLinksTest, TabRoutesSetTheTabAndSubTabAndAreCleared)
{
    startSignedIn();
    MainShell *shell = showShell();
    // The rows run in order on one shell, so each expected sub-tab depends on the rows before.
    // "progress" sets sub-tab 1, "view_session" names none and the 1 stays, then "vorez_games"
    // sets it to 0. Reordering the rows means working out that column again.
    const struct
    {
        const char16_t *route;
        int tab;
        int subTab;
    } cases[] = {
        {u"progress", MainShell::vorez, 1},
        {u"view_session", MainShell::home, 1},
        {u"vorez_games", MainShell::vorez, 0},
        {u"analytics", MainShell::vorez, 1},
        {u"ai_tutor", MainShell::vorez, 0},
        {u"notes", MainShell::notes, 0},
        {u"brain_training", MainShell::vorez, 0},
        // Another case is cleared and changes nothing.
        {u"Progress", MainShell::vorez, 0},
        {u"nowhere", MainShell::vorez, 0},
    };
    for (const auto &c : cases) {
        const QString route = QString::fromUtf16(c.route);
        SCOPED_TRACE(route.toStdString());
        link(route);
        EXPECT_EQ(shell->tab(), c.tab);
        EXPECT_EQ(shell->vorezSubTab().value(), c.subTab);
        EXPECT_FALSE(controller().deepLinkRoute().value());
        // One route is the shell itself, so a tab link must not push a page.
        EXPECT_EQ(navigator->routes().size(), 1);
    }
}

TEST_F(ShellLinksTest, OnboardingAndAuthOpenTheirScreens)
{
    startSignedIn();
    showShell();
    link(u"onboarding"_s);
    EXPECT_EQ(topName(), u"onboarding_screen"_s);
    // Drops the onboarding page, so the two routes counted below are the shell and the auth page.
    navigator->popToFirst();
    link(u"auth"_s);
    EXPECT_EQ(topName(), u"auth_screen"_s);
    EXPECT_EQ(navigator->routes().size(), 2);
    EXPECT_FALSE(controller().deepLinkRoute().value());
}

TEST_F(ShellLinksTest, NotesLinkLeavesAClosedStoreClosedWhereTheTabOpensIt)
{
    startSignedIn();
    MainShell *shell = showShell();
    // Closing waits for the store to be ready, so that the close cannot overlap an opening still
    // under way.
    ASSERT_TRUE(waitUntil([] { return controller().notes().status() == NotesStatus::ready; }));
    awaitOrFail(controller().notes().close());
    link(u"notes"_s);
    EXPECT_EQ(shell->tab(), MainShell::notes);
    EXPECT_EQ(controller().notes().status(), NotesStatus::closed);

    // The link already left the notes tab selected, so the test goes home first to make the next
    // selection a real change of tab.
    shell->selectTab(MainShell::home);
    shell->selectTab(MainShell::notes);
    EXPECT_TRUE(waitUntil([] { return controller().notes().status() == NotesStatus::ready; }));
}

TEST_F(ShellLinksTest, QuickStartStartsTheMarkedProgramsAndDuringASessionOnlySelectsHome)
{
    startSignedIn();
    MainShell *shell = showShell();
    // The expected list is read from the controller, so the test holds whatever programs the
    // fixture marks; slack is marked only if there are none.
    QStringList marked;
    for (const AppInfo &app : controller().apps()) {
        if (app.isBlocked)
            marked.append(app.packageName);
    }
    if (marked.isEmpty()) {
        ASSERT_TRUE(awaitOrFail(controller().toggleAppBlocked(u"slack"_s)));
        marked = {u"slack"_s};
    }
    // Starts away from home, so that landing on home can only come from the link.
    shell->selectTab(MainShell::schedule);
    link(u"quick_start_25"_s);
    EXPECT_EQ(shell->tab(), MainShell::home);
    ASSERT_TRUE(controller().isSessionActive());
    // A copy, since the id is compared again after the second link.
    const VorezSession first = *controller().activeSession();
    EXPECT_EQ(first.durationMinutes, 25);
    EXPECT_EQ(first.mode, VorezMode::normal);
    EXPECT_EQ(first.activityType, VorezActivityType::deepWork);
    EXPECT_EQ(first.blockedPackageNames, marked);

    shell->selectTab(MainShell::notes);
    // One minute into a session of 25, so it is still running when the second link arrives.
    clock->advance(60'000);
    link(u"quick_start_25"_s);
    EXPECT_EQ(shell->tab(), MainShell::home);
    ASSERT_TRUE(controller().activeSession());
    EXPECT_EQ(controller().activeSession()->id, first.id) << "the running session stays";
    EXPECT_FALSE(controller().deepLinkRoute().value());
}

TEST_F(ShellLinksTest, ARoutePublishedBeforeTheShellIsHandledOnceBeforeThePendingInterception)
{
    startSignedIn();
    // Both values are set before the shell exists, so it has to pick up what is already waiting
    // and not just later changes.
    controller().deepLinkRoute().setValue(u"auth"_s);
    controller().interceptedEvent().setValue(InterceptedAppEvent{u"Slack"_s, u"slack"_s});
    showShell();
    drain();
    // The shell, the auth page and the interceptor make three; handling the route twice would add
    // a fourth. The interceptor on top shows that the route went first.
    ASSERT_EQ(navigator->routes().size(), 3);
    EXPECT_EQ(navigator->routes().at(1)->content()->objectName(), u"auth_screen"_s);
    EXPECT_EQ(topName(), u"blocked_interceptor_screen"_s);
    EXPECT_FALSE(controller().deepLinkRoute().value());
}

TEST_F(ShellLinksTest, TheGatePromptsPuzzleOpensTheProgramOnceSolved)
{
    startSignedIn();
    showShell();
    gate(std::nullopt);
    // The 7 is the window handle that the restore call must carry at the end.
    host->sendForeground(windowOf(u"slack"_s, 7, 70));
    ASSERT_TRUE(engine().prompt());
    awaitOrFail(engine().gatePuzzle());
    drain();
    ASSERT_NE(puzzle(), nullptr);
    EXPECT_FALSE(controller().deepLinkRoute().value());
    EXPECT_EQ(solvePuzzle(), u"Open Slack for 10 min"_s);
    leavePuzzle();
    EXPECT_EQ(navigator->routes().size(), 1);
    const QList<MethodCall> restored = host->callsOf(u"restoreWindow"_s);
    // Exactly one restore, for the window that was held back, and no snack bar text, which is
    // where a refusal would show.
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored[0].arguments[u"hwnd"].asInt(), 7);
    EXPECT_TRUE(navigator->currentSnackBarText().isEmpty());
}

TEST_F(ShellLinksTest, ALimitedGateReadsOpenAndARefusedUnlockSaysWhy)
{
    startSignedIn();
    showShell();
    gate(30);
    // Opens the puzzle by link, with no prompt before it.
    link(u"gate_puzzle:slack"_s);
    EXPECT_EQ(solvePuzzle(), u"Open Slack"_s);
    // The gate went while the puzzle ran: the engine refuses the unlock.
    awaitOrFail(controller().removeGatedApp(u"slack"_s));
    leavePuzzle();
    EXPECT_EQ(
        navigator->currentSnackBarText(), u"Slack can't be opened right now. Today's opens or time may be used up."_s);
    // A refused unlock must neither bring a window back nor start the program.
    EXPECT_TRUE(host->callsOf(u"restoreWindow"_s).isEmpty());
    EXPECT_TRUE(host->callsOf(u"launchApp"_s).isEmpty());
}

TEST_F(ShellLinksTest, AnUngatedPackageOpensThePuzzleForTheApp)
{
    startSignedIn();
    showShell();
    // No gate exists for this package, so the button falls back to "the app" and to the wording
    // without a daily limit.
    link(u"gate_puzzle:mystery-tool"_s);
    EXPECT_EQ(solvePuzzle(), u"Open the app for 10 min"_s);
}

TEST_F(ShellLinksTest, ThePromptsBrainGameLeadsToTheGames)
{
    startSignedIn();
    MainShell *shell = showShell();
    // Starts on sub-tab 1, so the 0 expected below proves that the link changed it.
    shell->vorezSubTab().setValue(1);
    gate(std::nullopt);
    host->sendForeground(windowOf(u"slack"_s, 7, 70));
    ASSERT_TRUE(engine().prompt());
    awaitOrFail(engine().playBrainGame());
    drain();
    EXPECT_EQ(shell->tab(), MainShell::vorez);
    EXPECT_EQ(shell->vorezSubTab().value(), 0);
    EXPECT_FALSE(controller().deepLinkRoute().value());
}

} // namespace
