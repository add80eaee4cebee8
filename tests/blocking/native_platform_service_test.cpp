/*
 * Checks NativePlatformService over its two back ends. In the desktop form calls reach
 * DesktopBlockingChannel with a fake host beneath it; in the phone form they reach
 * PhoneBlockingStandIn or a handler that the test installs. Answers come back through tasks,
 * events through the appIntercepted and deepLink signals, which the fixture copies into lists. The
 * service and its back ends are shared instances, so the fixture resets them before and after each
 * test, and a test picks its form before it asks for the service.
 */
#include "await.h"
#include "channels/binary_messenger.h"
#include "fake_desktop_host.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/phone_blocking_stand_in.h"
#include "platform/platform_caps.h"
#include "services/native_platform_service.h"
#include "test_environment.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

class NativePlatformServiceTest : public TestEnvironment
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the resets run inside a working test
        // environment.
        TestEnvironment::SetUp();
        DesktopBlockingChannel::resetForTests();
        PhoneBlockingStandIn::resetForTests();
        NativePlatformService::resetForTests();
    }
    void TearDown() override
    {
        // Pending work is finished and the store flushed while the shared instances are still
        // there. The resets then run in the reverse order of SetUp, the service before the back
        // ends it talks to.
        settle();
        flushStore();
        NativePlatformService::resetForTests();
        PhoneBlockingStandIn::resetForTests();
        DesktopBlockingChannel::resetForTests();
        TestEnvironment::TearDown();
    }
    // The order matters: asking for the service in the desktop form starts the engine, so the form
    // must be forced and the fake host must exist before that.
    NativePlatformService &desktop()
    {
        PlatformCaps::forceFormForTests(DesktopOs::windows);
        host = std::make_unique<FakeDesktopHost>();
        return NativePlatformService::instance();
    }
    NativePlatformService &phone()
    {
        // With no forced desktop form the service takes the phone path, and the engine stays
        // unstarted.
        PlatformCaps::forceFormForTests(std::nullopt);
        return NativePlatformService::instance();
    }
    // The service is also the context object of both connections, so they end when it is
    // destroyed.
    void listen(NativePlatformService &service)
    {
        QObject::connect(&service, &NativePlatformService::appIntercepted, &service,
            [this](const InterceptedAppEvent &event) { intercepted.append(event); });
        QObject::connect(&service, &NativePlatformService::deepLink, &service,
            [this](const QString &route) { routes.append(route); });
    }

    // Filled by desktop() only, and null in the phone tests. It is released with the fixture,
    // which is after TearDown has reset the engine.
    std::unique_ptr<FakeDesktopHost> host;
    QList<InterceptedAppEvent> intercepted;
    QStringList routes;
};

TEST_F(NativePlatformServiceTest, DesktopClientStartsTheEngineAndReadsItsAnswers)
{
    NativePlatformService &service = desktop();
    EXPECT_TRUE(DesktopBlockingChannel::instance().isStarted());
    EXPECT_TRUE(awaitOrFail(service.checkProtectionReady()));
    EXPECT_FALSE(awaitOrFail(service.checkReelCounterEnabled()));

    awaitOrFail(service.syncBlockedSession({u"Steam.exe"_s}, clock->nowMs() + 600'000, true, true, false, {}));
    // The session is sent with an end instant and read back as time left. The test clock does not
    // move in between, so the full 600,000 ms remain.
    EXPECT_EQ(awaitOrFail(service.getSessionRemainingMs()), 600'000);
    const QMap<QString, int> usage = awaitOrFail(service.getTodayUsageMinutes({u"Steam.EXE"_s, u"b.exe"_s}));
    // The keys keep the caller's spelling, here "Steam.EXE", and an app without usage is listed
    // with 0 instead of being left out.
    EXPECT_EQ(usage, (QMap<QString, int>{{u"Steam.EXE"_s, 0}, {u"b.exe"_s, 0}}));
    EXPECT_TRUE(awaitOrFail(service.getAppIcons({})).isEmpty());
    EXPECT_TRUE(awaitOrFail(service.getDailyBudgetStatus()).known);
    EXPECT_TRUE(awaitOrFail(service.getEssentialApps()).sameAs(EssentialApps()));
    // Failed calls such as getGateStats leave a log line, so an empty log helps to tell real
    // answers from fallback values.
    EXPECT_TRUE(logLines().isEmpty());
    settle();
}

TEST_F(NativePlatformServiceTest, EventsBecomeStreams)
{
    NativePlatformService &service = desktop();
    listen(service);
    DesktopBlockingChannel &engine = DesktopBlockingChannel::instance();
    awaitOrFail(engine.playBrainGame());
    // The route comes as an event and not as the answer of the call, so pending work has to run
    // before the list is read.
    settle();
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes.at(0), u"brain_training"_s);

    // The engine's events go through the handler the client registered.
    awaitOrFail(engine.invokeMethod(u"setBlockedSession"_s,
        EncodableMap{{u"packages"_s, EncodableList{u"steam.exe"_s}},
            {u"expiresAt"_s, EncodableValue::int64(clock->nowMs() + 60'000)}, {u"isSessionActive"_s, true}}));
    // The program is on the list of an active session that ends 60 seconds ahead, so bringing its
    // window to the front is an interception. It is expected by the time this call returns,
    // without settle.
    host->sendForeground(windowOf(u"steam.exe"_s, 2));
    ASSERT_EQ(intercepted.size(), 1);
    EXPECT_EQ(intercepted.at(0), (InterceptedAppEvent{u"Steam"_s, u"steam.exe"_s}));
}

TEST_F(NativePlatformServiceTest, PhoneFormTalksToTheStandIn)
{
    NativePlatformService &service = phone();
    EXPECT_FALSE(DesktopBlockingChannel::instance().isStarted());
    EXPECT_TRUE(awaitOrFail(service.checkProtectionReady()));
    awaitOrFail(service.syncBlockedSession({u"com.app"_s}, clock->nowMs() + 60'000, true, false, false, {}));
    EXPECT_EQ(PhoneBlockingStandIn::instance().session()[u"packages"], EncodableValue(EncodableList{u"com.app"_s}));
    EXPECT_EQ(awaitOrFail(service.getSessionRemainingMs()), 60'000);
    EXPECT_EQ(awaitOrFail(service.getInstalledApps()).size(), AppInfo::defaultApps().size());

    listen(service);
    // The event carries no fields at all and is still passed on, with "Distracting App" and
    // "unknown" filled in.
    PhoneBlockingStandIn::instance().raise(u"onBlockedAppLaunched"_s, EncodableMap());
    // A gate_puzzle route with an empty package is dropped. With a package the two are joined by a
    // colon, so the two raises together leave the single route "gate_puzzle:com.app".
    PhoneBlockingStandIn::instance().raise(
        u"onDeepLinkNavigate"_s, EncodableMap{{u"route"_s, u"gate_puzzle"_s}, {u"package"_s, u""_s}});
    PhoneBlockingStandIn::instance().raise(
        u"onDeepLinkNavigate"_s, EncodableMap{{u"route"_s, u"gate_puzzle"_s}, {u"package"_s, u"com.app"_s}});
    settle();
    ASSERT_EQ(intercepted.size(), 1);
    EXPECT_EQ(intercepted.at(0), (InterceptedAppEvent{u"Distracting App"_s, u"unknown"_s}));
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(routes.at(0), u"gate_puzzle:com.app"_s);
}

TEST_F(NativePlatformServiceTest, PhoneFormFailuresGiveNeutralValues)
{
    NativePlatformService &service = phone();
    MethodChannel native(u"com.kestrova.app/blocking"_s, BinaryMessenger::host());
    QStringList asked;
    native.setMethodCallHandler([&asked](const MethodCall &call, MethodReply reply) {
        asked.append(call.method);
        if (call.method == u"getDailyBudgetStatus")
            reply.success(EncodableMap{{u"usedMinutes"_s, u"x"_s}});
        else if (call.method == u"getTodayUsageMinutes")
            reply.success(EncodableMap{{u"a"_s, 12.7}});
        else if (call.method == u"takePendingInterception")
            reply.success(EncodableMap{{u"appName"_s, u"X"_s}});
        else if (call.method == u"getInstalledApps")
            reply.success(EncodableList{u"not a map"_s});
        else if (call.method == u"isUsageAccessEnabled")
            reply.success(false);
        else if (call.method == u"getGateStats")
            reply.error(u"boom"_s, u"native failure"_s);
        else if (call.method == u"getEssentialApps")
            reply.success(EncodableMap{{u"packages"_s, EncodableList{u"com.bank"_s}},
                {u"phone"_s, EncodableMap{{u"packageName"_s, u"com.dial"_s}, {u"name"_s, u"Phone"_s}}},
                {u"payments"_s, EncodableList{EncodableMap{{u"packageName"_s, u"com.pay"_s}}}}});
        else
            reply.notImplemented();
    });

    // Text where a number belongs makes the whole status unknown, which differs from a known
    // status with zero minutes used.
    EXPECT_FALSE(awaitOrFail(service.getDailyBudgetStatus()).known);
    // The fraction of 12.7 is cut off, and "B", which the reply does not mention, gets 0.
    EXPECT_EQ(
        awaitOrFail(service.getTodayUsageMinutes({u"a"_s, u"B"_s})), (QMap<QString, int>{{u"a"_s, 12}, {u"B"_s, 0}}));
    // An app name alone is not enough for a pending interception, whereas the raised event in the
    // test above was filled with default names.
    EXPECT_EQ(awaitOrFail(service.takePendingInterception()), std::nullopt);
    // The only entry is not a map, so nothing usable is left and the default apps are returned.
    EXPECT_EQ(awaitOrFail(service.getInstalledApps()).size(), AppInfo::defaultApps().size());
    EXPECT_FALSE(awaitOrFail(service.checkProtectionReady()));
    // Missing usage access already settles the answer, so the overlay permission is not asked for.
    EXPECT_FALSE(asked.contains(u"isOverlayEnabled"_s));
    EXPECT_TRUE(awaitOrFail(service.getGateStats()).opens.isEmpty());
    EXPECT_TRUE(logged(u"Native getGateStats error: native failure"_s));
    const EssentialApps essentials = awaitOrFail(service.getEssentialApps());
    // The set is a union: "com.bank" comes from the plain list, "com.dial" from the phone entry
    // and "com.pay" from the payments entry. An app named only by its role still counts as
    // essential.
    EXPECT_EQ(essentials.packages, (QSet<QString>{u"com.bank"_s, u"com.dial"_s, u"com.pay"_s}));
    ASSERT_TRUE(essentials.phone);
    EXPECT_EQ(essentials.phone->name, u"Phone"_s);
    // The handler implements neither this method nor clearNativeSession. Both tasks must still end
    // normally, and the log line is what shows that the call did not get through.
    awaitOrFail(service.syncBlockedSession({}, 0, false, false, false, {}));
    EXPECT_TRUE(loggedStartingWith(u"Native syncBlockedSession unavailable: "_s));
    awaitOrFail(service.clearNativeSession());
    EXPECT_TRUE(loggedStartingWith(u"Native clearNativeSession error: "_s));
    // The handler refers to the local list of asked methods, so it is taken off before that list
    // goes out of scope.
    native.setMethodCallHandler({});
}

TEST_F(NativePlatformServiceTest, NumbersBeyondTheirRangeStopAtItsLimits)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    NativePlatformService &service = phone();
    MethodChannel native(u"com.kestrova.app/blocking"_s, BinaryMessenger::host());
    // Converting a double that lies outside the range of the integer type is undefined in C++, so
    // the service has to compare with the limits before it converts.
    native.setMethodCallHandler([](const MethodCall &call, MethodReply reply) {
        if (call.method == u"getDailyBudgetStatus")
            reply.success(EncodableMap{{u"usedMinutes"_s, -1e300}, {u"extraMinutes"_s, 1e300}});
        else if (call.method == u"getTodayUsageMinutes")
            reply.success(EncodableMap{{u"a"_s, 1e300}, {u"b"_s, -1e300}});
        else if (call.method == u"getSessionRemainingMs")
            reply.success(1e300);
        else if (call.method == u"getGateStats")
            reply.success(EncodableMap{{u"opens"_s, EncodableMap{{u"a"_s, EncodableValue::int64(1LL << 40)}}},
                {u"skips"_s, EncodableMap{{u"a"_s, -1e300}}}});
        else if (call.method == u"getScheduleSyncState")
            reply.success(EncodableMap{{u"session"_s,
                EncodableMap{{u"scheduleId"_s, u"s"_s}, {u"startedAt"_s, -1e300}, {u"expiresAt"_s, 1e300}}}});
        else
            reply.notImplemented();
    });

    const DailyBudgetStatus budget = awaitOrFail(service.getDailyBudgetStatus());
    EXPECT_EQ(budget.usedMinutes, least);
    EXPECT_EQ(budget.extraMinutes, most);
    // The extra minutes sit at the top of int and the used minutes at the bottom. Adding the one
    // and subtracting the other goes past int, so the remainder must stop at the limit instead of
    // wrapping to a negative number that would read as used up.
    EXPECT_EQ(budget.remainingMinutes(DailyBudget()), most);
    EXPECT_FALSE(budget.isUsedUp(DailyBudget()));
    EXPECT_EQ(awaitOrFail(service.getTodayUsageMinutes({u"a"_s, u"b"_s})),
        (QMap<QString, int>{{u"a"_s, most}, {u"b"_s, least}}));
    EXPECT_EQ(awaitOrFail(service.getSessionRemainingMs()), std::numeric_limits<qint64>::max());
    const GateStats stats = awaitOrFail(service.getGateStats());
    // The reply holds 2 to the power of 40, a valid 64-bit integer. Keeping only its low 32 bits
    // would give 0, so integers need the same limit as doubles.
    EXPECT_EQ(stats.opens, (QMap<QString, int>{{u"a"_s, most}}));
    EXPECT_EQ(stats.skips, (QMap<QString, int>{{u"a"_s, least}}));
    // A started session's times are subtracted later: beyond the years a record holds, the answer
    // is refused instead.
    EXPECT_EQ(awaitOrFail(service.getScheduleSyncState()), std::nullopt);
    EXPECT_TRUE(loggedStartingWith(u"Native getScheduleSyncState error: "_s));
    native.setMethodCallHandler({});
}

} // namespace
