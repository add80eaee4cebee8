/*
 * Drives the desktop bridge with a real MainWindow and a fake platform that writes down the calls
 * it gets. The fixture's callbacks append to the same list, so one comparison checks both what
 * happened and in which order. Tests play the desktop by setting the platform's fields, such as
 * the foreground window or whether proxy writes succeed. Steps that depend on a drawn frame or a
 * palette change are waited for, since they come on a later turn of the event loop.
 */
#include "await.h"
#include "desktop_bridge.h"

#include "fake_platform.h"
#include "host_tray.h"
#include "main_window.h"
#include "screenshots.h"
#include "test_environment.h"
#include "ui/app_colors.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class DesktopBridgeTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        window = std::make_unique<MainWindow>();
        bridge = std::make_unique<DesktopBridge>(platform, *window);
        bridge->onMiniMode
            = [this](bool enabled) { platform.calls.append(u"onMiniMode "_s + (enabled ? u"true"_s : u"false"_s)); };
        bridge->onTrayCommand
            = [this](const QString &command) { platform.calls.append(u"onTrayCommand "_s + command); };
        // 7 plays a window of another program. Our own is listed as live too, so when the bridge
        // refuses it, the reason is that it is ours and not that it is gone.
        platform.liveWindows = {7, own()};
    }
    void TearDown() override
    {
        // The bridge works on the window it was given, so it has to go first.
        bridge.reset();
        window.reset();
        TestEnvironment::TearDown();
    }
    // winId() makes Qt create the native window if there is none yet, so this works before the
    // window is shown.
    Platform::WindowId own() const { return static_cast<Platform::WindowId>(window->winId()); }

    FakePlatform platform;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DesktopBridge> bridge;
};

TEST_F(DesktopBridgeTest, ForegroundIsNoneForOurOwnWindows)
{
    platform.foreground = own();
    EXPECT_FALSE(bridge->foreground());
    platform.foreground = 99;
    platform.ownWindows = {99}; // a dialog of our own process
    EXPECT_FALSE(bridge->foreground());
    platform.foreground = 7;
    ASSERT_TRUE(bridge->foreground());
    EXPECT_EQ(bridge->foreground()->window, 7u);
    // Zero stands for no window at all, and the answer is empty just as for our own windows.
    platform.foreground = 0;
    EXPECT_FALSE(bridge->foreground());
}

TEST_F(DesktopBridgeTest, BlockMinimisesOnlyForeignLiveWindowsAndAlwaysShowsOurs)
{
    // No window, a window that is not live, and our own. Hiding ours before each call proves that
    // it is brought up even though blocking is refused.
    for (const Platform::WindowId target : {Platform::WindowId(0), Platform::WindowId(12345), own()}) {
        platform.calls.clear();
        window->hide();
        EXPECT_FALSE(bridge->blockWindow(target)) << target;
        EXPECT_FALSE(platform.calls.join(u',').contains(u"minimize"_s));
        EXPECT_TRUE(window->isVisible());
    }
    platform.calls.clear();
    EXPECT_TRUE(bridge->blockWindow(7));
    // The other window goes down first and ours comes up after it.
    EXPECT_EQ(platform.calls, (QStringList{u"minimize 7"_s, u"activate own"_s}));
    EXPECT_FALSE(bridge->restoreWindow(own()));
    EXPECT_TRUE(bridge->restoreWindow(7));
}

TEST_F(DesktopBridgeTest, BlockInMiniModeEndsItAndTellsTheApplication)
{
    window->show();
    ASSERT_TRUE(bridge->enterMiniMode(380, 88));
    EXPECT_EQ(window->size(), QSize(380, 88));
    // Qt can replace the native window when a window is reconfigured. The same id at the end shows
    // that entering, resizing and leaving mini mode keep it, so an id taken earlier stays valid.
    const WId id = window->winId();
    // Entering again while already in mini mode is allowed and only takes the new size.
    ASSERT_TRUE(bridge->enterMiniMode(124, 44));
    EXPECT_EQ(window->size(), QSize(124, 44));
    platform.calls.clear();
    bridge->blockWindow(7);
    // Mini mode is ended, and the application told, between minimising the target and activating
    // our window, so ours comes up in its full form.
    EXPECT_EQ(
        platform.calls, (QStringList{u"minimize 7"_s, u"mini hints off"_s, u"onMiniMode false"_s, u"activate own"_s}));
    EXPECT_FALSE(bridge->miniMode());
    EXPECT_EQ(window->winId(), id);
    EXPECT_GE(window->width(), MainWindow::minimumWidth);

    // Left by the application itself: no notification.
    bridge->enterMiniMode(380, 88);
    platform.calls.clear();
    bridge->leaveMiniMode(false);
    EXPECT_EQ(platform.calls, (QStringList{u"mini hints off"_s}));
}

TEST_F(DesktopBridgeTest, TrayTextsAreCutAndParkShowsTheWindowFirst)
{
    // 200 characters are cut to 120.
    bridge->setTrayTooltip(QString(200, u'x'));
    EXPECT_EQ(bridge->trayTooltip().size(), 120);
    bridge->onTrayAction(TrayAction::parkThought);
    EXPECT_EQ(platform.calls.last(), u"onTrayCommand park"_s);
    // The window is activated just before the command is sent, so the application handles "park"
    // with its window already up.
    EXPECT_EQ(platform.calls.at(platform.calls.size() - 2), u"activate own"_s);
}

// Finding the icon and registering it took a good part of a start: it waits for the first frame.
TEST_F(DesktopBridgeTest, TrayIconAppearsOnceTheWindowIsDrawnOrAtOnceWhenHidden)
{
    window->show();
    bridge->showTrayAfterFirstFrame();
    // Setting a text before the icon exists must keep the text without bringing the icon forward.
    bridge->setTrayTooltip(u"12 min left"_s);
    EXPECT_FALSE(bridge->trayShown());
    EXPECT_TRUE(waitUntil([&] { return bridge->trayShown(); }));

    window->hide();
    // The first bridge already shows its icon; a new one is needed to begin again without.
    bridge.reset();
    bridge = std::make_unique<DesktopBridge>(platform, *window);
    EXPECT_FALSE(bridge->trayShown());
    bridge->showTrayAfterFirstFrame();
    // A hidden window draws no frame to wait for, so the icon has to be there when the call
    // returns.
    EXPECT_TRUE(bridge->trayShown());
}

TEST_F(DesktopBridgeTest, QuitItemWorksOnlyWhileAllowed)
{
    bridge->setQuitAllowed(false);
    bridge->onTrayAction(TrayAction::quit);
    EXPECT_FALSE(bridge->quitting());
    bridge->setQuitAllowed(true);
    bridge->onTrayAction(TrayAction::quit);
    EXPECT_TRUE(bridge->quitting());
}

// No tray host runs here: the window offers the tray menu's quit item itself, and Ctrl+Q, under the
// tray item's rule. (With a tray nothing of it shows: see the host's start test.)
TEST_F(DesktopBridgeTest, WithoutATrayTheWindowOffersQuitAndCtrlQ)
{
    // With a tray the window would not offer the quit item, and the checks below would mean
    // nothing.
    ASSERT_FALSE(HostTray::isAvailable());
    // Starting at the smallest size gives the height check below its force: the window has to grow
    // by the bar's height.
    window->resize(MainWindow::minimumWidth, MainWindow::minimumHeight);
    window->show();
    auto *bar = window->findChild<QMenuBar *>(u"window_quit_bar"_s);
    ASSERT_NE(bar, nullptr);
    // value(0) gives a null pointer for an empty menu, which the next check reports.
    QAction *quit = bar->findChild<QMenu *>(u"window_quit_menu"_s)->actions().value(0);
    ASSERT_NE(quit, nullptr);
    // Asked once the first frame is drawn, with the tray icon.
    EXPECT_FALSE(bridge->windowOffersQuit());
    bridge->showTrayAfterFirstFrame();
    ASSERT_TRUE(waitUntil([&] { return bridge->windowOffersQuit(); }));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(quit->text(), u"Quit Stellwick"_s);
    EXPECT_EQ(quit->shortcut(), QKeySequence(u"Ctrl+Q"_s));
    // The application keeps the smallest window's room below the bar.
    EXPECT_EQ(window->minimumSize().height(), MainWindow::minimumHeight + bar->sizeHint().height());
    EXPECT_GE(window->height(), window->minimumSize().height());

    const auto pressCtrlQ = [&] {
        // Qt gives a window's shortcuts effect only while that window is active.
        window->activateWindow();
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    };
    bridge->setQuitAllowed(false);
    EXPECT_EQ(quit->text(), u"Quit Stellwick (after your session)"_s);
    EXPECT_FALSE(quit->isEnabled());
    // Dark last: the theme the other tests start with.
    for (const bool dark : {false, true}) {
        AppColors::setDark(dark);
        // The window takes the application's new palette on a later turn of the loop.
        ASSERT_TRUE(waitUntil(
            [&] { return bar->palette().color(QPalette::Window) == QApplication::palette().color(QPalette::Window); }));
        saveScreenshot(*window, dark ? u"window_quit_bar_dark"_s : u"window_quit_bar_light"_s);
    }
    // The key and the direct trigger are both tried, and neither may quit while quitting is not
    // allowed.
    pressCtrlQ();
    quit->trigger();
    EXPECT_FALSE(bridge->quitting());

    // Mini mode's small window has no bar; leaving it brings the bar back.
    ASSERT_TRUE(bridge->enterMiniMode(380, 88));
    EXPECT_FALSE(bar->isVisible());
    // The bar had raised the minimum height; the exact 88 shows that this minimum does not hold in
    // mini mode.
    EXPECT_EQ(window->size(), QSize(380, 88));
    bridge->leaveMiniMode(false);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(window->minimumSize().height(), MainWindow::minimumHeight + bar->sizeHint().height());

    bridge->setQuitAllowed(true);
    EXPECT_TRUE(quit->isEnabled());
    // The same key press now quits, so the earlier one was refused and not merely lost.
    pressCtrlQ();
    EXPECT_TRUE(bridge->quitting());
}

TEST_F(DesktopBridgeTest, HeldProxySettingIsGivenBackOnce)
{
    const ProxySettings blocker{5, "127.0.0.1:1", "<local>", "http://127.0.0.1:1/p.pac"};
    const ProxySettings user{1, {}, {}, {}};
    // The first argument is applied now; the second is the copy to give back at the end.
    ASSERT_TRUE(bridge->setProxy(blocker, user));
    platform.proxyWrites = false;
    // This would drop the copy, since none is passed, but the write fails. Forgetting the user's
    // settings then would leave the blocker's in place for good.
    EXPECT_FALSE(bridge->setProxy(ProxySettings{}, std::nullopt));
    EXPECT_EQ(bridge->restoreOnExit(), user); // a failed write keeps the copy
    platform.proxyWrites = true;
    // A session end and a quit can both happen. Each would give the settings back, yet the list
    // holds the user's only once.
    bridge->onSessionEnding();
    bridge->quit();
    EXPECT_EQ(platform.appliedProxies, (std::vector<ProxySettings>{blocker, user}));
}

TEST_F(DesktopBridgeTest, CloseHidesTheWindowUnlessQuitting)
{
    window->show();
    // QWidget::close() answers false when the close event is not accepted, which is the case until
    // the bridge is quitting.
    EXPECT_FALSE(window->close());
    bridge->quit();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
