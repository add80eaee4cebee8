/*
 * Builds the real application root into a test window and checks what start-up puts together: the
 * first page, the desktop layers around the navigator, the theme and the background services. Most
 * tests go through start(), which returns only after the website blocker has either got a port or
 * given a reason for having none. From there they drive the controller, the bridge or the blocker
 * and wait for the effect to show in the navigator, the palette or the calls recorded by the fake
 * host. The phone test builds the root itself, since it expects none of those services to run.
 */
#include "app_root.h"
#include "await.h"
#include "desktop/mini_timer/desktop_mini_host.h"
#include "navigation/app_keys.h"
#include "navigation/navigator.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "screens/main_shell.h"
#include "screens/stellwick_app.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_theme.h"
#include "ui/theme_fade.h"

#include <QChildEvent>

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class StellwickAppTest : public ShellFixture
{
protected:
    // The application's start-up into a host-sized window, until both loopback servers have tried.
    StellwickApp *start()
    {
        window = std::make_unique<QWidget>();
        window->resize(1200, 760);
        awaitOrFail(buildAppRoot(window.get(), {}));
        window->show();
        // The bridge starts first, so once the blocker has tried both have.
        EXPECT_TRUE(waitUntil([] {
            // Either outcome ends the wait, so a machine where the blocker cannot get its port
            // does not hold the test until the deadline.
            const WebsiteBlocker &blocker = WebsiteBlocker::instance();
            return blocker.port() || blocker.unavailableReason();
        }));
        // Lets the blocker's repair and the rest of the chain finish.
        drain();
        // Null if the root holds no such widget, so tests that use the result assert it first.
        return window->findChild<StellwickApp *>();
    }
    void TearDown() override
    {
        // The window goes before the base fixture, because the widgets in it still use what the
        // base takes down.
        window.reset();
        ShellFixture::TearDown();
    }
    static QString firstPage(const StellwickApp *app)
    {
        return app->navigator()->routes().first()->content()->objectName();
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(StellwickAppTest, WithoutAUserTheFirstPageIsSignInInsideTheDesktopLayers)
{
    startSignedOut();
    StellwickApp *app = start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(firstPage(app), u"auth_screen"_s);
    EXPECT_EQ(AppKeys::navigator(), app->navigator());
    ASSERT_NE(app->miniTimerHost(), nullptr);
    // The navigator and the prompt overlay both sit below the mini timer host in the widget tree,
    // so the host wraps the pages and the prompts alike.
    EXPECT_TRUE(app->miniTimerHost()->isAncestorOf(app->navigator()));
    ASSERT_NE(app->promptOverlay(), nullptr);
    EXPECT_TRUE(app->miniTimerHost()->isAncestorOf(app->promptOverlay()));
}

TEST_F(StellwickAppTest, BlockedWebsiteNoticeReachesTheHostAfterStartUp)
{
    startSignedIn();
    start();
    WebsiteBlocker::instance().reportBlocked(u"news.example"_s);
    // The notice reaches the host through the event loop, hence the wait; asserting it also guards
    // the first() below against an empty list.
    ASSERT_TRUE(waitUntil([&] { return !uiHost->callsOf(u"notify"_s).isEmpty(); }));
    const MethodCall call = uiHost->callsOf(u"notify"_s).first();
    EXPECT_EQ(call.arguments[u"title"].asString(), u"news.example is blocked"_s);
    EXPECT_EQ(call.arguments[u"body"].asString(), u"Stellwick blocks it, while your vorez session runs."_s);
}

// The parameter is the stored dark mode choice: true for dark, false for light.
class StellwickAppThemeTest : public StellwickAppTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(StellwickAppThemeTest, ThemeFollowsTheStoredChoice)
{
    const bool dark = GetParam();
    // The choice is stored before start-up, so this covers the theme the application opens with,
    // not a later switch.
    startSignedIn(dark);
    StellwickApp *app = start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(firstPage(app), u"main_shell"_s);
    const AppTheme &theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    EXPECT_EQ(app->palette().color(QPalette::Window), theme.palette().color(QPalette::Window));
    saveScreenshot(*window, dark ? u"shell_dark"_s : u"shell_light"_s);
}

INSTANTIATE_TEST_SUITE_P(Themes, StellwickAppThemeTest, ::testing::Bool());

// Notes each fade laid over the watched widget; the fade may be over before the test looks.
class FadeWatch final : public QObject
{
public:
    int fades = 0;

protected:
    // Waits for the polished event because a child just added may not be fully constructed yet, so
    // its name could still be unset. Returning false lets the event go on to the application
    // widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished
            && static_cast<QChildEvent *>(event)->child()->objectName() == u"theme_fade")
            ++fades;
        return false;
    }
};

TEST_F(StellwickAppTest, OnlyAChangeOfThemeFades)
{
    startSignedIn(true);
    StellwickApp *app = start();
    ASSERT_NE(app, nullptr);
    FadeWatch watch;
    // Installed after start-up, so the count covers only what the toggle causes; the check below
    // covers start-up itself.
    app->installEventFilter(&watch);
    EXPECT_EQ(app->findChild<ThemeFade *>(), nullptr) << "the first theme is not a change";

    // The argument is the wanted state, not a flip: the test starts dark and asks for light.
    awaitOrFail(controller().toggleDarkMode(false));
    EXPECT_EQ(watch.fades, 1);
    EXPECT_EQ(app->palette().color(QPalette::Window), AppTheme::lightTheme().palette().color(QPalette::Window));
}

TEST_F(StellwickAppTest, AccountDeletedByTheUserClosesPushedPagesAndSaysSoOnce)
{
    startSignedIn();
    StellwickApp *app = start();
    // A page on top of the shell, so the removal has something to close.
    app->navigator()->pushRoute(RouteKind::page, new QWidget);
    awaitOrFail(controller().handleAccountRemoved(true));
    ASSERT_TRUE(waitUntil([&] { return !app->navigator()->currentSnackBarText().isEmpty(); }));
    // A single route that is the sign-in page means that the pushed page and the shell are both
    // gone.
    EXPECT_EQ(app->navigator()->routes().size(), 1);
    EXPECT_EQ(firstPage(app), u"auth_screen"_s);
    EXPECT_EQ(app->navigator()->currentSnackBarText(), u"Account permanently deleted."_s);
}

TEST_F(StellwickAppTest, BlockerFollowsTheBridgeSessionDomains)
{
    startSignedIn();
    start();
    EXPECT_TRUE(WebsiteBlocker::instance().domains().isEmpty());
    // A session ending ten minutes ahead on the test clock. The domain list passed in is empty,
    // yet the bridge must still report active domains; the assertion after it matters because two
    // empty lists would also compare equal.
    ExtensionBridge::instance().publishSession(true, clock->nowMs() + 600'000, {}, false);
    ASSERT_FALSE(ExtensionBridge::instance().activeDomains().isEmpty());
    EXPECT_TRUE(
        waitUntil([] { return WebsiteBlocker::instance().domains() == ExtensionBridge::instance().activeDomains(); }));
    // Ending the session must empty the blocker's list again, not leave the last domains blocked.
    ExtensionBridge::instance().publishSession(false, 0, {}, false);
    EXPECT_TRUE(waitUntil([] { return WebsiteBlocker::instance().domains().isEmpty(); }));
}

TEST_F(StellwickAppTest, PhoneFormAddsNoDesktopLayersAndStartsNoDesktopServices)
{
    usePhoneForm();
    startSignedOut();
    window = std::make_unique<QWidget>();
    awaitOrFail(buildAppRoot(window.get(), {}));
    auto *app = window->findChild<StellwickApp *>();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->miniTimerHost(), nullptr);
    EXPECT_EQ(app->promptOverlay(), nullptr);
    // Without the desktop layers the navigator is a direct child of the application widget.
    EXPECT_EQ(app->navigator()->parentWidget(), app);
    // "Not implemented" is the reply when nobody handles the call, so no tray handler was
    // registered.
    EXPECT_TRUE(uiHost->send(u"onTrayCommand"_s, EncodableMap{{u"command", u"mini"}}).isNotImplemented());
    EXPECT_FALSE(ExtensionBridge::instance().port());
    EXPECT_FALSE(WebsiteBlocker::instance().port());
}

} // namespace
