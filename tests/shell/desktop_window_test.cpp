/*
 * Checks the exchange between the window object and its host in both directions. Calls out, such
 * as notify or setMini, are awaited and then compared with what the fake host recorded; calls in
 * are sent by the fake and show up as the trayCommand signal or the mini-mode flag. The fake can
 * refuse a named method or hold its replies, which lets the tests look at the state before an
 * answer arrives. The window is a shared instance that is reset around each test.
 */
#include "await.h"
#include "desktop/desktop_window.h"
#include "fake_desktop_host.h"
#include "fake_ui_host.h"
#include "test_environment.h"

#include <QSignalSpy>

namespace {

class DesktopWindowTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        DesktopWindow::resetForTests();
        host = std::make_unique<FakeUiHost>();
        // The fake host is in place before start(), and TearDown removes it before the window is
        // reset.
        window().start();
    }
    void TearDown() override
    {
        host.reset();
        DesktopWindow::resetForTests();
        TestEnvironment::TearDown();
    }
    static DesktopWindow &window() { return DesktopWindow::instance(); }

    std::unique_ptr<FakeUiHost> host;
};

TEST_F(DesktopWindowTest, NotifySendsTitleAndBodyAndLogsAFailure)
{
    awaitOrFail(window().notify(QStringLiteral("Session complete"), QStringLiteral("Well done")));
    ASSERT_EQ(host->callsOf(QStringLiteral("notify")).size(), 1);
    const EncodableValue &arguments = host->calls.first().arguments;
    EXPECT_EQ(arguments[u"title"].asString(), QStringLiteral("Session complete"));
    EXPECT_EQ(arguments[u"body"].asString(), QStringLiteral("Well done"));
    EXPECT_FALSE(loggedStartingWith(QStringLiteral("[DesktopWindow]")));

    // The host now refuses notify. The await still finishes normally, so the failure shows in the
    // log and not at the caller.
    host->failing = QStringLiteral("notify");
    awaitOrFail(window().notify(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(logged(QStringLiteral("[DesktopWindow] notify: failed: host refused")))
        << logLines().join(u'\n').toStdString();
}

// The host refuses each call, yet the repeat with the same text and flag is not sent again, so a
// refused status is not retried while it stays the same. A change in either the flag or the text
// is enough to send: four calls here give three sends.
TEST_F(DesktopWindowTest, TrayStatusSendsOnlyChangesAndCountsAFailureAsSent)
{
    host->failing = QStringLiteral("setTrayStatus");
    awaitOrFail(window().setTrayStatus(QStringLiteral("No session running"), false));
    awaitOrFail(window().setTrayStatus(QStringLiteral("No session running"), false));
    EXPECT_EQ(host->callsOf(QStringLiteral("setTrayStatus")).size(), 1);
    awaitOrFail(window().setTrayStatus(QStringLiteral("No session running"), true));
    awaitOrFail(window().setTrayStatus(QStringLiteral("Deep work · 3 min left"), true));
    const QList<MethodCall> sent = host->callsOf(QStringLiteral("setTrayStatus"));
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].arguments[u"session"].asBool(), true);
    EXPECT_EQ(sent[2].arguments[u"status"].asString(), QStringLiteral("Deep work · 3 min left"));
    EXPECT_FALSE(loggedStartingWith(QStringLiteral("[DesktopWindow]")));
}

// The two directions differ. Entering sets the flag at once, while leaving keeps it until the host
// has answered or refused, so a refusal does not leave the interface stuck in mini mode.
TEST_F(DesktopWindowTest, MiniModeFlagFollowsSetMiniWhetherOrNotTheHostFails)
{
    for (const bool fails : {false, true}) {
        host->failing = fails ? QStringLiteral("setMiniMode") : QString();
        host->holdReplies = true;
        auto entering = window().setMini(true);
        EXPECT_TRUE(window().miniMode()) << "the interface swaps before the host answers";
        settle();
        host->answerHeld();
        awaitOrFail(std::move(entering));
        EXPECT_TRUE(window().miniMode());

        auto leaving = window().setMini(false, QSizeF(124, 44));
        settle();
        // With replies held, a working host has not answered yet and the flag is still true. A
        // refusal is not held back, so in the failing round the flag is already false here.
        EXPECT_EQ(window().miniMode(), !fails) << "leaving waits for the host's answer";
        host->answerHeld();
        awaitOrFail(std::move(leaving));
        EXPECT_FALSE(window().miniMode());
    }
    // Two rounds of entering and leaving make four calls. The first two show the default size of
    // 380 by 88 and the size passed on leaving.
    const QList<MethodCall> sent = host->callsOf(QStringLiteral("setMiniMode"));
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(
        sent[0].arguments, EncodableValue(EncodableMap{{u"enabled", true}, {u"width", 380.0}, {u"height", 88.0}}));
    EXPECT_EQ(
        sent[1].arguments, EncodableValue(EncodableMap{{u"enabled", false}, {u"width", 124.0}, {u"height", 44.0}}));
    EXPECT_TRUE(logged(QStringLiteral("[DesktopWindow] setMiniMode: failed: host refused")));
}

TEST_F(DesktopWindowTest, HostCallsSetMiniModeAndDeliverOnlyKnownTrayCommands)
{
    QSignalSpy commands(&window(), &DesktopWindow::trayCommand);
    // Command names match by exact case and must be strings in a map. The other cases emit no
    // signal, though the host still gets a success answer.
    const std::pair<EncodableValue, std::optional<TrayCommand>> cases[] = {
        {EncodableMap{{u"command", u"mini"}}, TrayCommand::showMiniTimer},
        {EncodableMap{{u"command", u"park"}}, TrayCommand::parkThought},
        {EncodableMap{{u"command", u"Mini"}}, std::nullopt},
        {EncodableMap{{u"command", 1}}, std::nullopt},
        {EncodableValue(), std::nullopt},
    };
    for (const auto &[arguments, expected] : cases) {
        commands.clear();
        const MethodResult answer = host->send(QStringLiteral("onTrayCommand"), arguments);
        EXPECT_EQ(answer, MethodResult::success());
        settle();
        ASSERT_EQ(commands.size(), expected ? 1 : 0);
        if (expected) {
            EXPECT_EQ(commands.first().first().value<TrayCommand>(), *expected);
        }
    }

    // A boolean true turns the flag on and missing arguments turn it off. The string true does not
    // turn it on.
    EXPECT_EQ(host->send(QStringLiteral("onMiniMode"), EncodableMap{{u"enabled", true}}), MethodResult::success());
    EXPECT_TRUE(window().miniMode());
    host->send(QStringLiteral("onMiniMode"));
    EXPECT_FALSE(window().miniMode());
    host->send(QStringLiteral("onMiniMode"), EncodableMap{{u"enabled", u"true"}});
    EXPECT_FALSE(window().miniMode());
    EXPECT_EQ(host->send(QStringLiteral("somethingElse")), MethodResult::success());
}

TEST_F(DesktopWindowTest, ParkThoughtWaitsForTheFullWindow)
{
    awaitOrFail(window().setMini(true));
    QSignalSpy commands(&window(), &DesktopWindow::trayCommand);
    host->holdReplies = true;
    auto request = window().requestParkThought();
    settle();
    // The host's reply is still held, so the command must not have gone out: the signal follows
    // once the window has left mini mode.
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(window().miniMode());
    host->answerHeld();
    awaitOrFail(std::move(request));
    EXPECT_FALSE(window().miniMode());
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.first().first().value<TrayCommand>(), TrayCommand::parkThought);
}

// Unlike notify, a refused drag leaves no line in the log, and the await still finishes normally.
TEST_F(DesktopWindowTest, DragFailureIsSilent)
{
    host->failing = QStringLiteral("startDrag");
    awaitOrFail(window().startDrag());
    EXPECT_EQ(host->callsOf(QStringLiteral("startDrag")).size(), 1);
    EXPECT_FALSE(loggedStartingWith(QStringLiteral("[DesktopWindow]")));
}

} // namespace
