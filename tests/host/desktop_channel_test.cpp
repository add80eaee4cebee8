/*
 * Calls the host's two method channels the way the application does, and checks what reaches the
 * bridge and the fake platform and what comes back. call() sends from the application's side of
 * the messenger; DesktopChannel and UiChannel answer on the host's side. In the other direction,
 * calls from the host land in a handler that records them. Much of this is about arguments of the
 * wrong type, which lead to a fallback value instead of an error.
 */
#include "desktop_channel.h"

#include "await.h"
#include "desktop_bridge.h"
#include "fake_platform.h"
#include "main_window.h"
#include "test_environment.h"
#include "ui_channel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DesktopChannelTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        window = std::make_unique<MainWindow>();
        bridge = std::make_unique<DesktopBridge>(platform, *window);
        desktop = std::make_unique<DesktopChannel>(*bridge, BinaryMessenger::host());
        ui = std::make_unique<UiChannel>(*bridge, BinaryMessenger::host());
        platform.liveWindows = {7};
        // The channel object is a temporary, but its handler stays registered with the messenger.
        // It answers each call, so the host's side is not left without a reply.
        MethodChannel(UiChannel::name, BinaryMessenger::app())
            .setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
                uiCalls.push_back(call);
                reply.success();
            });
    }
    void TearDown() override
    {
        // Both channels were built on the bridge, and the bridge on the window, so they are taken
        // down in the reverse order.
        ui.reset();
        desktop.reset();
        bridge.reset();
        window.reset();
        TestEnvironment::TearDown();
    }

    MethodResult call(const QString &channel, const QString &method, EncodableValue arguments = {})
    {
        const MethodChannel app(channel, BinaryMessenger::app());
        return awaitOrFail(app.invokeMethod(method, std::move(arguments)));
    }
    MethodResult desktopCall(const QString &method, EncodableValue arguments = {})
    {
        return call(DesktopChannel::name, method, std::move(arguments));
    }

    FakePlatform platform;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DesktopBridge> bridge;
    std::unique_ptr<DesktopChannel> desktop;
    std::unique_ptr<UiChannel> ui;
    std::vector<MethodCall> uiCalls;
};

TEST_F(DesktopChannelTest, ForegroundIsAFullDescriptionOrNull)
{
    platform.foreground = 7;
    const MethodResult result = desktopCall(u"getForeground"_s);
    ASSERT_TRUE(result.isSuccess());
    const EncodableValue &value = result.value();
    EXPECT_EQ(value[u"exe"], EncodableValue(u"editor.exe"_s));
    EXPECT_EQ(value[u"original"], EncodableValue(u"editor.exe"_s));
    EXPECT_EQ(value[u"path"], EncodableValue(u"/opt/editor.exe"_s));
    // The comparison covers the kind as well as the number: pid and hwnd travel as 64-bit integers
    // even when they are small.
    EXPECT_EQ(value[u"pid"], EncodableValue::int64(42));
    EXPECT_EQ(value[u"hwnd"], EncodableValue::int64(7));
    ASSERT_NE(value.find(u"aliases"), nullptr);

    // Our own window in front is reported as null, a success without a description, and not as an
    // error.
    platform.foreground = static_cast<Platform::WindowId>(window->winId());
    EXPECT_TRUE(desktopCall(u"getForeground"_s).value().isNull());
}

TEST_F(DesktopChannelTest, HandlesOfEitherWidthAreAccepted)
{
    // A handle may come as a plain or a 64-bit integer. The floating-point 7.0 further down is
    // refused, although it is a whole number.
    EXPECT_EQ(desktopCall(u"blockWindow"_s, EncodableMap{{u"hwnd", 7}, {u"pid", 1}}).value(), EncodableValue(true));
    EXPECT_EQ(
        desktopCall(u"blockWindow"_s, EncodableMap{{u"hwnd", EncodableValue::int64(7)}}).value(), EncodableValue(true));
    EXPECT_EQ(desktopCall(u"blockWindow"_s, EncodableMap{{u"hwnd", 7.0}}).value(), EncodableValue(false));
    EXPECT_EQ(desktopCall(u"restoreWindow"_s, EncodableMap{{u"hwnd", 7}}).value(), EncodableValue(true));
    // Without arguments there is no handle, and the answer is a plain false.
    EXPECT_EQ(desktopCall(u"restoreWindow"_s).value(), EncodableValue(false));
    EXPECT_EQ(desktopCall(u"getIdleSeconds"_s).value(), EncodableValue::int64(7));
}

TEST_F(DesktopChannelTest, WrongKindsFallBackAndUnknownMethodsAreNotImplemented)
{
    // The string "no" is not a bool, so quitting stays allowed. The null reply does not tell the
    // caller that the value was ignored.
    EXPECT_TRUE(desktopCall(u"setQuitAllowed"_s, EncodableMap{{u"allowed", u"no"_s}}).value().isNull());
    EXPECT_TRUE(bridge->quitAllowed());
    desktopCall(u"setQuitAllowed"_s, EncodableMap{{u"allowed", false}});
    EXPECT_FALSE(bridge->quitAllowed());
    desktopCall(u"setTrayTooltip"_s, EncodableMap{{u"text", QString(200, u'a')}});
    EXPECT_EQ(bridge->trayTooltip(), QString(120, u'a'));
    // A text of the wrong kind does not clear the tooltip: the 120 characters from before remain.
    desktopCall(u"setTrayTooltip"_s, EncodableMap{{u"text", 5}});
    EXPECT_EQ(bridge->trayTooltip(), QString(120, u'a'));
    EXPECT_EQ(desktopCall(u"launchApp"_s, EncodableMap{{u"path", 3}}).value(), EncodableValue(false));
    EXPECT_EQ(desktopCall(u"getLaunchAtStartup"_s).value(), EncodableValue(false));
    EXPECT_EQ(desktopCall(u"isPackaged"_s).value(), EncodableValue(false));
    EXPECT_TRUE(desktopCall(u"getProxy"_s).value().isNull());
    EXPECT_TRUE(desktopCall(u"noSuchMethod"_s).isNotImplemented());
    EXPECT_TRUE(call(UiChannel::name, u"noSuchMethod"_s).isNotImplemented());
}

TEST_F(DesktopChannelTest, SetProxyReadsFlagsOfAnyNumberKindAndKeepsTheRestoreCopy)
{
    // Flags 1 with three empty strings is what a default ProxySettings holds, so the copy kept
    // below compares equal to ProxySettings{}.
    const EncodableMap before{
        {u"flags", EncodableValue::int64(1)}, {u"server", u""_s}, {u"bypass", u""_s}, {u"pac", u""_s}};
    // Unlike a window handle, flags may be floating-point: 5.0 becomes 5. The missing bypass
    // becomes an empty string.
    EXPECT_EQ(desktopCall(u"setProxy"_s,
                  EncodableMap{{u"flags", 5.0}, {u"server", u"127.0.0.1:9"_s}, {u"pac", u"http://x/p.pac"_s},
                      {u"restoreOnExit", before}})
                  .value(),
        EncodableValue(true));
    ASSERT_EQ(platform.appliedProxies.size(), 1u);
    EXPECT_EQ(platform.appliedProxies[0], (ProxySettings{5, "127.0.0.1:9", "", "http://x/p.pac"}));
    EXPECT_EQ(bridge->restoreOnExit(), ProxySettings{});

    // No arguments at all write "direct"; no restoreOnExit drops the copy.
    EXPECT_EQ(desktopCall(u"setProxy"_s).value(), EncodableValue(true));
    EXPECT_EQ(platform.appliedProxies.back(), ProxySettings{});
    EXPECT_FALSE(bridge->restoreOnExit());
    // 1e300 fits no integer type and "5" is a string, so both end as the default flags, 1.
    for (const EncodableValue &flags : {EncodableValue(1e300), EncodableValue(u"5"_s)}) {
        desktopCall(u"setProxy"_s, EncodableMap{{u"flags", flags}});
        EXPECT_EQ(platform.appliedProxies.back().flags, 1u);
    }
}

TEST_F(DesktopChannelTest, IconSizesOutsideTheRangeBecome96)
{
    // Notes the size of each request after the channel has settled it, and finds no icon for the
    // source "missing".
    struct IconPlatform final : FakePlatform
    {
        std::vector<int> sizes;
        std::vector<std::uint8_t> programIconPng(const std::string &source, int size) override
        {
            sizes.push_back(size);
            return source == "missing" ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>{1, 2};
        }
    };
    IconPlatform icons;
    DesktopBridge iconBridge(icons, *window);
    // The fixture's own channel already answers under this name. The reset clears the way, so that
    // the calls reach the channel built on the icon platform.
    BinaryMessenger::resetForTests();
    DesktopChannel channel(iconBridge, BinaryMessenger::host());
    // "a" yields bytes, "b" is looked up but has no icon, and "c" is no string and is never looked
    // up. Only "a" appears in the answer.
    const EncodableMap items{{u"a", u"/p/a"_s}, {u"b", u"missing"_s}, {u"c", 4}};
    for (const EncodableValue &size : {EncodableValue(48), EncodableValue(48.0), EncodableValue::int64(48),
             EncodableValue(0), EncodableValue(100000), EncodableValue(-3)}) {
        const MethodResult result = desktopCall(u"getIcons"_s, EncodableMap{{u"size", size}, {u"items", items}});
        EXPECT_EQ(result.value(), EncodableValue(EncodableMap{{u"a", QByteArray("\x01\x02", 2)}}));
    }
    // Six requests with two lookups each, for "a" and "b", make twelve sizes. Only the plain
    // integer 48 is taken as it is; 48.0 and the 64-bit 48 become 96, just like 0, 100000 and -3.
    EXPECT_EQ(icons.sizes, (std::vector<int>{48, 48, 96, 96, 96, 96, 96, 96, 96, 96, 96, 96}));
    EXPECT_EQ(desktopCall(u"getIcons"_s, EncodableMap{{u"items", 3}}).value(), EncodableValue(EncodableMap{}));
}

TEST_F(DesktopChannelTest, MiniModeCallsAndTheCallsBack)
{
    window->show();
    // Without width and height the mini window gets its default size, 380 by 88.
    EXPECT_EQ(call(UiChannel::name, u"setMiniMode"_s, EncodableMap{{u"enabled", true}}).value(), EncodableValue(true));
    EXPECT_EQ(window->size(), QSize(380, 88));
    // The string "true" is not a bool and counts as false, so this call leaves mini mode.
    EXPECT_EQ(
        call(UiChannel::name, u"setMiniMode"_s, EncodableMap{{u"enabled", u"true"_s}}).value(), EncodableValue(false));
    EXPECT_TRUE(uiCalls.empty()); // ended by the application: no notification

    // The sizes may mix number kinds, here a floating-point width and an integer height.
    call(UiChannel::name, u"setMiniMode"_s, EncodableMap{{u"enabled", true}, {u"width", 124.0}, {u"height", 44}});
    // This time the host ends mini mode by showing the window, and the application has to be told.
    // The call back arrives on a later turn of the loop, hence the wait.
    EXPECT_EQ(desktopCall(u"showWindow"_s).value(), EncodableValue(true));
    ASSERT_TRUE(waitUntil([&] { return uiCalls.size() == 1; }));
    EXPECT_EQ(uiCalls[0], (MethodCall{u"onMiniMode"_s, EncodableMap{{u"enabled", false}}}));

    call(UiChannel::name, u"setTrayStatus"_s, EncodableMap{{u"status", u"12 min left"_s}, {u"session", true}});
    bridge->onTrayAction(TrayAction::showMiniTimer);
    ASSERT_TRUE(waitUntil([&] { return uiCalls.size() == 2; }));
    EXPECT_EQ(uiCalls[1], (MethodCall{u"onTrayCommand"_s, EncodableMap{{u"command", u"mini"_s}}}));
    // A title that is not a string brings no error either; the reply is null.
    EXPECT_TRUE(call(UiChannel::name, u"notify"_s, EncodableMap{{u"title", 1}}).value().isNull());
}

TEST_F(DesktopChannelTest, ForegroundChangesAreSentToTheApplication)
{
    std::vector<MethodCall> received;
    MethodChannel(DesktopChannel::name, BinaryMessenger::app())
        .setMethodCallHandler([&](const MethodCall &call, MethodReply reply) {
            received.push_back(call);
            reply.success();
        });
    // Set while the fixture builds its objects, and checked first because the next line calls it.
    ASSERT_TRUE(platform.foregroundHandler);
    // Plays the platform's report that window 7 came to the front. The application gets it
    // unasked, with hwnd as a 64-bit integer as in getForeground.
    platform.foregroundHandler(7);
    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].method, u"onForeground"_s);
    EXPECT_EQ(received[0].arguments[u"hwnd"], EncodableValue::int64(7));
}

} // namespace
