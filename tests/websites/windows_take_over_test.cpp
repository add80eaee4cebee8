/*
 * Checks how the blocker takes over the Windows proxy setting and gives it back, with a fake host
 * program on the method channel. The blocker reads the setting with "getProxy" and writes with
 * "setProxy"; the fixture keeps the current setting and a list of the writes. An accepted write
 * becomes the current setting, so later reads see what the blocker itself wrote. Tests set
 * `current`, change the blocked domains or run the watch check, then inspect the writes and the
 * saved copy.
 */
#include "channels/method_channel.h"
#include "platform/desktop/website_blocker.h"
#include "platform/desktop/windows_proxy.h"
#include "storage/settings_store.h"
#include "websites_support.h"

using namespace Qt::StringLiterals;

namespace {

// The host program's side of the desktop channel: answers "getProxy" with a setting and records
// every "setProxy".
class WindowsTakeOverTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // Installed before the blocker starts, because start() may already read and repair the
        // setting.
        MethodChannel(WindowsProxy::channelName, BinaryMessenger::host())
            .setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
                if (call.method == u"getProxy") {
                    reply.success(current);
                } else if (call.method == u"setProxy") {
                    // Recorded before the decision on `accept`, so refused writes count too.
                    writes.push_back(call.arguments);
                    if (accept && call.arguments.asMap()) {
                        EncodableMap applied;
                        for (const auto &[key, value] : *call.arguments.asMap()) {
                            // The copy for restoring is left out of the current setting, so a
                            // later "getProxy" returns just the proxy values.
                            if (key.asString() != u"restoreOnExit"_s)
                                applied.insert(key, value);
                        }
                        current = applied;
                    }
                    reply.success(accept);
                } else {
                    reply.notImplemented();
                }
            });
        WebsiteBlocker::resetForTests(std::make_unique<WindowsProxy>());
        awaitOrFail(blocker().start());
        ASSERT_TRUE(blocker().port());
    }
    void TearDown() override
    {
        WebsiteBlocker::resetForTests(nullptr);
        TestEnvironment::TearDown();
    }
    static WebsiteBlocker &blocker() { return WebsiteBlocker::instance(); }
    static void block(const QStringList &domains) { awaitOrFail(blocker().setDomains(domains)); }
    static EncodableMap setting(qint64 flags, QString server, QString bypass, QString pac)
    {
        return EncodableMap{{u"flags"_s, EncodableValue::int64(flags)}, {u"server"_s, std::move(server)},
            {u"bypass"_s, std::move(bypass)}, {u"pac"_s, std::move(pac)}};
    }
    static std::optional<QString> saved()
    {
        return SettingsStore::instance().getString(WebsiteBlocker::savedSettingKey);
    }

    EncodableValue current = setting(1, {}, {}, {});
    std::vector<EncodableValue> writes;
    bool accept = true;
};

TEST_F(WindowsTakeOverTest, ManualServerIsChainedAndGivenBack)
{
    current = setting(3, u"proxy.corp:8080"_s, u"<local>;*.Corp.example"_s, {});
    const EncodableValue original = current;
    block({u"example.com"_s});

    ASSERT_EQ(writes.size(), 1u);
    const EncodableValue &write = writes[0];
    // 3 is 1 + 2 and 5 is 1 + 4: the manual server is switched off and the script on. The server
    // and bypass texts stay in the write, and the script takes over their effect.
    EXPECT_EQ(write[u"flags"].asInt(), 5);
    EXPECT_EQ(write[u"server"].asString(), u"proxy.corp:8080"_s);
    EXPECT_EQ(write[u"bypass"].asString(), u"<local>;*.Corp.example"_s);
    EXPECT_EQ(write[u"pac"].asString(), blocker().pacUrl());
    // Host readers take either integer width, so the copy is compared by value.
    const EncodableValue &held = write[u"restoreOnExit"];
    EXPECT_EQ(held[u"flags"].asInt(), 3);
    for (const QStringView key : {u"server", u"bypass", u"pac"})
        EXPECT_EQ(held[key], original[key]);
    // The old setting lives on in the script: "<local>" becomes the plain host name test, the
    // other entry is lower-cased, and the last return sends the rest to the old server.
    const QString script = blocker().pacScript();
    EXPECT_TRUE(script.contains(
        u"  if (isPlainHostName(host) || shExpMatch(host, \"*.corp.example\")) return \"DIRECT\";\n"_s));
    EXPECT_TRUE(script.contains(u"  return \"PROXY proxy.corp:8080\";\n"_s));
    EXPECT_TRUE(saved());

    block({u"example.com"_s, u"other.test"_s});
    ASSERT_EQ(writes.size(), 2u);
    // A changed list needs a new address, so the version in it goes up and the setting is written
    // again.
    EXPECT_TRUE(writes[1][u"pac"].asString()->endsWith(u"?v=2"_s));

    // An empty list ends the take-over: the original flags go back, no copy travels with the
    // write, and the saved one is removed.
    block({});
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2][u"flags"].asInt(), 3);
    EXPECT_EQ(writes[2][u"server"].asString(), u"proxy.corp:8080"_s);
    EXPECT_TRUE(writes[2][u"restoreOnExit"].isNull());
    EXPECT_FALSE(saved());
}

TEST_F(WindowsTakeOverTest, ChainAndBypassOfEachSetting)
{
    struct Case
    {
        // A double, so that the cases can hold numbers that fit no integer type.
        double flags;
        QString server;
        std::optional<QString> chain;
        QStringList bypass;
    };
    // The server counts only if the flags include 2: 3 and 2 give a chain, 1 does not. With
    // several protocols "https" wins over "http", and a list of only "ftp" and "socks" gives no
    // chain. Without a chain the bypass list is empty as well, though the text is there.
    const Case cases[] = {
        {3, u" http=a:80;https=b:443;ftp=c:21 "_s, u"b:443"_s, {u"<local>"_s, u"x.test"_s}},
        {2, u"http=a:80"_s, u"a:80"_s, {u"<local>"_s, u"x.test"_s}},
        {3, u"ftp=c:21;socks=d:1080"_s, std::nullopt, {}},
        {1, u"a:80"_s, std::nullopt, {}},
        // Far beyond any flag word: all bits, not an overflow.
        {1e300, u"a:80"_s, u"a:80"_s, {u"<local>"_s, u"x.test"_s}},
        {-1e300, u"a:80"_s, std::nullopt, {}},
    };
    const WindowsProxy proxy;
    for (const Case &c : cases) {
        // One bypass text serves all cases: commas and semicolons both separate, blanks and empty
        // entries drop out, and "X.test" is lower-cased.
        Json value = Json{{"flags", c.flags}, {"server", json::str(c.server)}, {"bypass", "<local>, X.test;;"}};
        EXPECT_EQ(proxy.chainOf(value), c.chain) << c.server.toStdString();
        EXPECT_EQ(proxy.bypassOf(value), c.bypass) << c.server.toStdString();
    }
}

TEST_F(WindowsTakeOverTest, AnotherScriptIsRefusedButAnUnusedPacTextIsNot)
{
    // 5 includes 4, so the foreign script is in use and must not be overwritten. With flags 1
    // below, the same address is only leftover text.
    current = setting(5, {}, {}, u"http://corp.example/p.pac"_s);
    block({u"example.com"_s});
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(blocker().unavailableReason(),
        u"This computer already uses a proxy setup script, so Stellwick can\u2019t block websites here."_s);

    current = setting(1, {}, {}, u"http://corp.example/p.pac"_s);
    block({u"other.test"_s});
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_FALSE(blocker().unavailableReason());
}

TEST_F(WindowsTakeOverTest, RefusedWriteForgetsTheCopy)
{
    accept = false;
    block({u"example.com"_s});
    EXPECT_EQ(blocker().unavailableReason(), u"Stellwick couldn't change this computer's proxy setting."_s);
    EXPECT_FALSE(saved());
    // The copy must go from memory as well as from the store; otherwise a setting that was never
    // changed would later be "restored".
    EXPECT_FALSE(blocker().heldSetting());
}

TEST_F(WindowsTakeOverTest, WatchRewritesTheAddressTheUserChanged)
{
    block({u"example.com"_s});
    // Plays a user who puts the old setting back. The first check writes again, and the fixture
    // applies that write, so the second check finds the blocker's own address and writes nothing.
    current = setting(1, {}, {}, {});
    awaitOrFail(blocker().runWatchCheckForTests());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1][u"pac"].asString(), blocker().pacUrl());
    awaitOrFail(blocker().runWatchCheckForTests());
    EXPECT_EQ(writes.size(), 2u);
}

TEST_F(WindowsTakeOverTest, RepairWithoutACopyTurnsTheScriptOff)
{
    // The script address is the blocker's own, as after a run that ended without giving the
    // setting back, but no copy is saved.
    current = setting(5, u"s:1"_s, u"b"_s, u"http://127.0.0.1:47620/stellwick.pac?v=7"_s);
    WebsiteBlocker::resetForTests(std::make_unique<WindowsProxy>());
    awaitOrFail(blocker().start());
    ASSERT_EQ(writes.size(), 1u);
    // 5 loses the 4 that turns the script on and gains 8, giving 9. Server and bypass are not
    // known to be wrong, so the server is kept.
    EXPECT_EQ(writes[0][u"flags"].asInt(), 9);
    EXPECT_EQ(writes[0][u"server"].asString(), u"s:1"_s);
    EXPECT_EQ(writes[0][u"pac"].asString(), QString());
    EXPECT_TRUE(writes[0][u"restoreOnExit"].isNull());
}

TEST_F(WindowsTakeOverTest, FailedReadIsLogged)
{
    // Replaces the fixture's handler after SetUp, so the start succeeded and only the read made by
    // block() fails.
    MethodChannel(WindowsProxy::channelName, BinaryMessenger::host())
        .setMethodCallHandler([](const MethodCall &, MethodReply reply) { reply.error(u"denied"_s, u"no"_s); });
    block({u"example.com"_s});
    EXPECT_EQ(blocker().unavailableReason(), u"Stellwick couldn't read this computer's proxy setting."_s);
    EXPECT_TRUE(loggedStartingWith(u"[WindowsProxy] read: "_s));
}

} // namespace
