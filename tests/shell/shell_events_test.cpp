/*
 * Checks how the shell reacts to events raised outside its own pages: an intercepted program, a
 * finished session, a changed clock format and the session status sent to the tray. Each test
 * signs in, shows the shell, raises its event through the program's singletons or by advancing the
 * test clock, and drains pending work before it looks at the result. Results are read from the
 * navigator's route stack, from widgets of the top route found by object name, and from the calls
 * recorded by uiHost. The shell is itself a route, so a stack of one means that nothing lies above
 * it.
 */
#include "app_lifecycle.h"
#include "await.h"
#include "desktop/desktop_window.h"
#include "navigation/navigator.h"
#include "platform/clock_format.h"
#include "screens/main_shell.h"
#include "services/native_platform_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ShellEventsTest : public ShellFixture
{
protected:
    // Drains after the fixture's own version, so work queued by showing the shell is done before a
    // test raises its first event.
    MainShell *showShell()
    {
        MainShell *shell = ShellFixture::showShell();
        drain();
        return shell;
    }
    // The lifecycle state is a singleton shared by the whole process, and one test here leaves it
    // inactive. Without this reset, a later test in the same process would start out of the
    // foreground.
    void TearDown() override
    {
        AppLifecycle::instance().setState(AppLifecycleState::resumed);
        ShellFixture::TearDown();
    }
    // Emits the service's signal directly, so the event takes the path of whatever is connected to
    // it. The drain lets the resulting screen open or update before the caller looks.
    void intercept(const QString &name, const QString &package)
    {
        Q_EMIT NativePlatformService::instance().appIntercepted(InterceptedAppEvent{name, package});
        drain();
    }
    // Reads the name of the route's content widget, since that is what tells the screens apart.
    QString topObjectName() const { return navigator->topRoute()->content()->objectName(); }
    QString blockTitle() const { return visibleText(u"block_title"_s); }
    QString visibleText(const QString &key) const
    {
        // A replaced view may still wait for its deletion, hidden.
        for (const QLabel *label : navigator->topRoute()->content()->findChildren<QLabel *>(key)) {
            if (label->isVisible())
                return label->text();
        }
        // A missing or hidden label gives a null string, so the caller's comparison fails with a
        // readable message instead of a crash.
        return {};
    }
    // Goes one second past the 25 minutes that the sessions here last, which also ends a session
    // already partly run. Moving the clock is not enough: the tick makes the controller look at
    // the new time.
    void endSession()
    {
        clock->advance(25 * 60'000 + 1000);
        controller().tickSessionForTests();
        drain();
    }
};

TEST_F(ShellEventsTest, ASecondInterceptionUpdatesTheOneScreenAndClosingClearsTheEvent)
{
    startSignedIn();
    showShell();
    awaitOrFail(
        controller().startSession(VorezActivityType::deepWork, {u"slack"_s, u"steam"_s}, 25, VorezMode::normal));
    intercept(u"Slack"_s, u"slack"_s);
    // Fatal, because the checks below read the top route and would otherwise look at the shell
    // itself.
    ASSERT_EQ(navigator->routes().size(), 2);
    EXPECT_EQ(topObjectName(), u"blocked_interceptor_screen"_s);
    EXPECT_EQ(blockTitle(), u"Slack is blocked"_s);

    intercept(u"Steam"_s, u"steam"_s);
    EXPECT_EQ(navigator->routes().size(), 2) << "only one blocked-program screen is ever open";
    EXPECT_EQ(blockTitle(), u"Steam is blocked"_s);

    // Takes the route away without pressing a button of the screen, so clearing the event has to
    // follow from the closing itself and not from one button's handler.
    navigator->removeRoute(navigator->topRoute());
    drain();
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_FALSE(controller().interceptedEvent().value());

    // With the screen gone, the next interception opens a new one.
    intercept(u"Slack"_s, u"slack"_s);
    EXPECT_EQ(navigator->routes().size(), 2);
}

TEST_F(ShellEventsTest, TheBlockScreenFollowsTheDesktopsClockFormat)
{
    // The session starts at 9:00 on the test clock, so 25 minutes give 9:25. The format changes
    // while the screen is already open, which has to rewrite its label without a new interception.
    startSignedIn();
    showShell();
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"slack"_s}, 25, VorezMode::normal));
    intercept(u"Slack"_s, u"slack"_s);
    EXPECT_EQ(visibleText(u"block_ends_at"_s), u"Ends at 9:25 AM"_s);
    ClockFormat::instance().setUses24Hour(true);
    drain();
    EXPECT_EQ(visibleText(u"block_ends_at"_s), u"Ends at 09:25"_s);
}

TEST_F(ShellEventsTest, BackToWorkClosesTheScreenAndKeepsTheSessionPage)
{
    startSignedIn();
    MainShell *shell = showShell();
    // Notes is neither the home tab nor the page with the blocked-program screen, so an unwanted
    // jump to home would show in the last check.
    shell->selectTab(MainShell::notes);
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"slack"_s}, 25, VorezMode::normal));
    intercept(u"Slack"_s, u"slack"_s);
    auto *back = navigator->topRoute()->content()->findChild<QAbstractButton *>(u"block_back_to_work"_s);
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    drain();
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_FALSE(controller().interceptedEvent().value());
    EXPECT_EQ(shell->tab(), MainShell::notes) << "during a session going back selects nothing";
}

TEST_F(ShellEventsTest, ACompletedSessionShowsTheSummaryAndNotifiesOnlyInTheBackground)
{
    startSignedIn();
    MainShell *shell = showShell();
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
    endSession();
    EXPECT_TRUE(uiHost->callsOf(u"notify"_s).isEmpty()) << "the program is in front";
    ASSERT_EQ(navigator->routes().size(), 2);
    auto *another = navigator->topRoute()->content()->findChild<QAbstractButton *>(u"completion_start_another"_s);
    ASSERT_NE(another, nullptr);
    // Leaves home first, so that finding the home tab afterwards proves the button selected it.
    shell->selectTab(MainShell::notes);
    QTest::mouseClick(another, Qt::LeftButton);
    drain();
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_EQ(shell->tab(), MainShell::home);
    EXPECT_FALSE(controller().completedSession().value());

    // The same ending is repeated with the program out of the foreground. The recorded calls are
    // not cleared in between, so a single notification also confirms that the first ending sent
    // none.
    AppLifecycle::instance().setState(AppLifecycleState::inactive);
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
    endSession();
    const QList<MethodCall> notices = uiHost->callsOf(u"notify"_s);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].arguments[u"title"].asString(), u"Session complete"_s);
    EXPECT_EQ(notices[0].arguments[u"body"].asString(), u"You focused for 25 min. Your programs are unblocked."_s);
}

// A session that ends while a game is open puts its summary over the game; each of its actions
// leads to a page of the shell, which the game must not keep covering.
TEST_F(ShellEventsTest, TheSummarysActionsLeaveAGameLeftOpenBehind)
{
    startSignedIn();
    MainShell *shell = showShell();
    // Each row holds the button to press, the tab it must lead to and the sub-tab to check, where
    // an empty value means that no sub-tab is checked.
    const QList<std::tuple<QString, int, std::optional<int>>> cases{
        {u"completion_view_progress"_s, MainShell::vorez, 1},
        {u"completion_start_another"_s, MainShell::home, std::nullopt},
    };
    for (const auto &[button, tab, subTab] : cases) {
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
        auto *game = new QWidget;
        game->setObjectName(u"open_game"_s);
        navigator->pushRoute(RouteKind::page, game);
        endSession();
        // The shell, the game and the summary on top. Each round must end with the shell alone, or
        // the next round would count a leftover route here.
        ASSERT_EQ(navigator->routes().size(), 3) << button.toStdString();
        auto *action = navigator->topRoute()->content()->findChild<QAbstractButton *>(button);
        ASSERT_NE(action, nullptr) << button.toStdString();
        QTest::mouseClick(action, Qt::LeftButton);
        drain();
        EXPECT_EQ(navigator->routes().size(), 1) << button.toStdString();
        EXPECT_EQ(navigator->topRoute(), navigator->routeOf(shell)) << button.toStdString();
        EXPECT_EQ(shell->tab(), tab) << button.toStdString();
        if (subTab) {
            EXPECT_EQ(shell->vorezSubTab().value(), *subTab);
        }
    }
}

TEST_F(ShellEventsTest, TrayStatusFollowsTheSessionAndMiniModeEndsWithIt)
{
    startSignedIn();
    showShell();
    // Gives a null string if no status was sent, which keeps last() from being called on an empty
    // list.
    const auto lastStatus = [&] {
        const QList<MethodCall> sent = uiHost->callsOf(u"setTrayStatus"_s);
        return sent.isEmpty() ? QString() : sent.last().arguments[u"status"].asString();
    };
    EXPECT_EQ(lastStatus(), u"No session running"_s);

    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 25, VorezMode::normal));
    drain();
    EXPECT_EQ(lastStatus(), u"Deep work · 25 min left"_s);
    EXPECT_EQ(uiHost->callsOf(u"setTrayStatus"_s).last().arguments[u"session"].asBool(), true);
    // 24 minutes and one second left still reads 25.
    clock->advance(59'000);
    controller().tickSessionForTests();
    drain();
    EXPECT_EQ(lastStatus(), u"Deep work · 25 min left"_s);
    // Now 61 seconds have passed, which leaves 23 minutes and 59 seconds. The minutes are rounded
    // up, so the status reads 24.
    clock->advance(2'000);
    controller().tickSessionForTests();
    drain();
    EXPECT_EQ(lastStatus(), u"Deep work · 24 min left"_s);

    awaitOrFail(DesktopWindow::instance().setMini(true));
    // Forgets the calls made so far, so the status and the single mini-mode call checked below can
    // only come from the session's end.
    uiHost->calls.clear();
    endSession();
    EXPECT_EQ(lastStatus(), u"No session running"_s);
    const QList<MethodCall> mini = uiHost->callsOf(u"setMiniMode"_s);
    ASSERT_EQ(mini.size(), 1);
    EXPECT_EQ(mini[0].arguments[u"enabled"].asBool(), false);
}

} // namespace
