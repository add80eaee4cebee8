/*
 * Runs the startup steps against fakes and checks what reaches the log and the host. Server start
 * is tested by handing startServers three steps that record their order and may fail. The
 * notification path is tested from end to end: wire connects the parts, reportBlocked feeds in a
 * site, and the fake host receives a notify call. The window, bridge and blocker are shared
 * instances, so the fixture resets them around each test.
 */
#include "await.h"
#include "desktop/desktop_startup.h"
#include "desktop/desktop_window.h"
#include "desktop/website_blocked_notice.h"
#include "fake_desktop_host.h"
#include "fake_ui_host.h"
#include "platform/desktop/extension_bridge.h"
#include "platform/desktop/website_blocker.h"
#include "test_environment.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class DesktopStartupTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // The notification prints a clock time in the default locale's format, so the locale is
        // fixed to get 10:30 AM on any machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DesktopWindow::resetForTests();
        ExtensionBridge::resetForTests();
        WebsiteBlocker::resetForTests(nullptr);
    }
    void TearDown() override
    {
        WebsiteBlocker::resetForTests(nullptr);
        ExtensionBridge::resetForTests();
        DesktopWindow::resetForTests();
        TestEnvironment::TearDown();
    }
};

// The unreachable co_return makes this a coroutine, so the exception is kept in the task and
// surfaces when that is awaited. Without it the throw would leave the call itself. The text is
// taken by value so that the coroutine owns it.
QCoro::Task<void> failWith(QString text)
{
    throw std::runtime_error(text.toStdString());
    co_return;
}

QCoro::Task<void> succeed()
{
    co_return;
}

TEST_F(DesktopStartupTest, ServersStartIndependentlyAndTheBlockerFollowsOnlyOnceStarted)
{
    for (const bool bridgeFails : {false, true}) {
        for (const bool blockerFails : {false, true}) {
            QStringList steps;
            // The log grows across the four rounds, so each round compares only the lines added
            // after this point.
            const int logged = logLines().size();
            DesktopStartup::ServerSteps fake{
                [&] {
                    steps.append(u"bridge"_s);
                    return bridgeFails ? failWith(u"bridge down"_s) : succeed();
                },
                [&] {
                    steps.append(u"blocker"_s);
                    return blockerFails ? failWith(u"blocker down"_s) : succeed();
                },
                [&] { steps.append(u"follow"_s); },
            };
            awaitOrFail(DesktopStartup::startServers(fake));
            QStringList expected{u"bridge"_s, u"blocker"_s};
            // A failed bridge does not stop the blocker, but the follow step needs a started
            // blocker: with the blocker down the steps end at bridge, blocker.
            if (!blockerFails)
                expected.append(u"follow"_s);
            EXPECT_EQ(steps, expected) << bridgeFails << blockerFails;
            QStringList expectedLog;
            if (bridgeFails)
                expectedLog.append(u"[ExtensionBridge] start error: bridge down"_s);
            if (blockerFails)
                expectedLog.append(u"[WebsiteBlocker] start error: blocker down"_s);
            EXPECT_EQ(logLines().mid(logged), expectedLog);
        }
    }
}

TEST_F(DesktopStartupTest, BlockedWebsiteNotificationReachesTheHostAsWorded)
{
    FakeUiHost host;
    DesktopStartup::wire([] { return std::optional(u"u1"_s); });

    WebsiteBlocker::instance().reportBlocked(u"reddit.com"_s);
    // The notification arrives asynchronously, so the test waits for it. No session end has been
    // published yet, so the body names no time.
    ASSERT_TRUE(waitUntil([&] { return host.callsOf(u"notify"_s).size() == 1; }));
    EXPECT_EQ(host.calls.last().arguments,
        EncodableValue(EncodableMap{{u"title", u"reddit.com is blocked"_s},
            {u"body", u"Stellwick blocks it, while your vorez session runs."_s}}));

    const qint64 end = QDateTime(defaultStart().date(), QTime(10, 30)).toMSecsSinceEpoch();
    ExtensionBridge::instance().publishSession(true, end, {}, false);
    WebsiteBlocker::instance().reportBlocked(u"youtube.com"_s);
    // The same site again within ten minutes is not reported twice.
    WebsiteBlocker::instance().reportBlocked(u"reddit.com"_s);
    ASSERT_TRUE(waitUntil([&] { return host.callsOf(u"notify"_s).size() == 2; }));
    // The wait above ends as soon as the second call arrives; this gives a wrong third one time to
    // show up before the exact count.
    settle();
    ASSERT_EQ(host.callsOf(u"notify"_s).size(), 2);
    EXPECT_EQ(host.calls.last().arguments[u"body"].asString(),
        u"Stellwick blocks it until 10:30 AM, while your vorez session runs."_s);
}

// There is no fixture here, so the test sets the locale itself; 21:05 local time then reads 9:05
// PM.
TEST(WebsiteBlockedNotice, TimePartOnlyWithAKnownEnd)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const qint64 end = QDateTime(QDate(2025, 3, 3), QTime(21, 5)).toMSecsSinceEpoch();
    const WebsiteBlockedNotice with = WebsiteBlockedNotice::of(u"x.com"_s, end);
    EXPECT_EQ(with.title, u"x.com is blocked"_s);
    EXPECT_EQ(with.body, u"Stellwick blocks it until 9:05 PM, while your vorez session runs."_s);
}

} // namespace
