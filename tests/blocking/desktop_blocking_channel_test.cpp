#include "engine_fixture.h"
#include "storage/settings_store.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

class DesktopBlockingChannelTest : public EngineFixture
{
protected:
    DesktopBlockingChannelTest()
        : EngineFixture(DesktopOs::windows)
    { }

    DesktopBlockingChannel &start()
    {
        engine().setNotify([this](QString title, QString body) -> QCoro::Task<> {
            notices.append(title + u'|' + body);
            co_return;
        });
        recordEvents();
        return engine();
    }
    void tick()
    {
        awaitOrFail(engine().tick());
        settle();
    }
    void startSession(const QStringList &packages, qint64 lengthMs, bool strict = false)
    {
        EncodableList ids;
        for (const QString &id : packages)
            ids.push_back(id);
        call(u"setBlockedSession"_s,
            EncodableMap{{u"packages"_s, ids}, {u"expiresAt"_s, EncodableValue::int64(clock->nowMs() + lengthMs)},
                {u"isSessionActive"_s, true}, {u"isStrict"_s, strict}, {u"alwaysPackages"_s, EncodableList()},
                {u"blockAll"_s, false}, {u"appEarlyEndMs"_s, EncodableMap()}});
    }
    QList<MethodCall> eventsOf(const QString &method) const
    {
        QList<MethodCall> out;
        for (const MethodCall &event : events) {
            if (event.method == method)
                out.append(event);
        }
        return out;
    }

    QStringList notices;
};

TEST_F(DesktopBlockingChannelTest, BlockedProgramIsMinimisedWithOneEventPerThreeSeconds)
{
    start();
    host->foreground = windowOf(u"steam.exe"_s, 7);
    startSession({u"Steam.exe"_s}, 3600'000);
    ASSERT_EQ(host->callsOf(u"blockWindow"_s).size(), 1);
    EXPECT_EQ(host->callsOf(u"blockWindow"_s).first().arguments[u"hwnd"].asInt(), 7);
    ASSERT_EQ(eventsOf(u"onBlockedAppLaunched"_s).size(), 1);
    EXPECT_EQ(eventsOf(u"onBlockedAppLaunched"_s).first().arguments,
        EncodableValue(EncodableMap{{u"package"_s, u"steam.exe"_s}, {u"name"_s, u"Steam"_s}}));

    clock->advance(1000);
    tick();
    EXPECT_EQ(host->callsOf(u"blockWindow"_s).size(), 2);
    EXPECT_EQ(eventsOf(u"onBlockedAppLaunched"_s).size(), 1);

    clock->advance(2000);
    host->sendForeground(windowOf(u"steam.exe"_s, 7));
    EXPECT_EQ(host->callsOf(u"blockWindow"_s).size(), 3);
    EXPECT_EQ(eventsOf(u"onBlockedAppLaunched"_s).size(), 2);
}

TEST_F(DesktopBlockingChannelTest, UseIsCountedPerSecondUntilIdle)
{
    DesktopBlockingChannel &engine = start();
    host->foreground = windowOf(u"game.exe"_s, 1);
    for (int i = 0; i < 10; ++i) {
        tick();
        clock->advance(1000);
    }
    EXPECT_EQ(engine.usageMs().value(u"game.exe"_s), 9000);

    host->idleSeconds = 300; // read in the 11th pass
    for (int i = 0; i < 10; ++i) {
        tick();
        clock->advance(1000);
    }
    EXPECT_EQ(engine.usageMs().value(u"game.exe"_s), 9000);
    host->idleSeconds = 0;
    tick(); // the 21st pass reads it and counts its own second; the idle period was dropped
    EXPECT_EQ(engine.usageMs().value(u"game.exe"_s), 10'000);
    // The first counted sample saved at once.
    EXPECT_TRUE(SettingsStore::instance().getString(u"desktop_usage_v2"_s).has_value());
}

TEST_F(DesktopBlockingChannelTest, TrayFollowsTheSession)
{
    start();
    startSession({u"steam.exe"_s}, 61'000, true);
    const auto texts = [this] {
        QStringList out;
        for (const MethodCall &c : host->callsOf(u"setTrayTooltip"_s))
            out.append(c.arguments[u"text"].asString().value_or(QString()));
        return out;
    };
    const auto quits = [this] {
        QList<bool> out;
        for (const MethodCall &c : host->callsOf(u"setQuitAllowed"_s))
            out.append(c.arguments[u"allowed"].asBool().value_or(true));
        return out;
    };
    EXPECT_EQ(texts(), QStringList{u"Stellwick · 2 min left"_s});
    EXPECT_EQ(quits(), QList<bool>{false});
    clock->advance(1000);
    tick();
    EXPECT_EQ(texts().size(), 2); // 60 s left: 1 min
    clock->advance(60'000);
    tick();
    tick();
    EXPECT_EQ(texts().last(), u"Stellwick · running in the background"_s);
    EXPECT_EQ(quits(), (QList<bool>{false, true}));
}

TEST_F(DesktopBlockingChannelTest, BudgetWarningOncePerDay)
{
    awaitOrFail(SettingsStore::instance().setString(
        u"desktop_usage_v2"_s, uR"({"day":"2025-03-03","ms":{"game.exe":1800000,"explorer.exe":900000}})"_s));
    start();
    call(u"setDailyBudget"_s, EncodableMap{{u"budgetJson"_s, uR"({"enabled":true,"limitMinutes":60})"_s}});
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ(notices,
        QStringList{u"30 min of computer time left today|You set 1 h for today. Stellwick pauses your programs when "
                    u"it is used up."_s});
    EXPECT_EQ(SettingsStore::instance().getString(u"desktop_budget_day_v1"_s),
        uR"({"day":"2025-03-03","extraMinutes":0,"extensions":0,"warned":[30]})"_s);
    const EncodableValue status = call(u"getDailyBudgetStatus"_s);
    EXPECT_EQ(status[u"usedMinutes"].asInt(), 30);
}

TEST_F(DesktopBlockingChannelTest, GatePromptStaysTwoSecondsAndIgnoresExplorer)
{
    DesktopBlockingChannel &engine = start();
    call(u"setGateApps"_s, EncodableMap{{u"appsJson"_s, uR"([{"packageName":"game.exe"}])"_s}});
    host->sendForeground(windowOf(u"game.exe"_s, 3));
    ASSERT_TRUE(engine.prompt());
    EXPECT_EQ(promptKey(*engine.prompt()), u"gate:game.exe:P|1|null|false"_s);
    EXPECT_EQ(host->callsOf(u"blockWindow"_s).size(), 1);

    clock->advance(1000);
    host->sendForeground(windowOf(u"notepad.exe"_s, 4));
    EXPECT_TRUE(engine.prompt());
    clock->advance(1500);
    host->sendForeground(windowOf(u"explorer.exe"_s, 5));
    EXPECT_TRUE(engine.prompt());
    host->sendForeground(windowOf(u"notepad.exe"_s, 4));
    EXPECT_FALSE(engine.prompt());
    EXPECT_EQ(engine.gate().skips().value(u"game.exe"_s), 1);
}

TEST_F(DesktopBlockingChannelTest, GateOpenUnlocksAndReopensTheWindow)
{
    DesktopBlockingChannel &engine = start();
    call(u"setGateApps"_s, EncodableMap{{u"appsJson"_s, uR"([{"packageName":"game.exe","dailyMinutesLimit":30}])"_s}});
    host->sendForeground(windowOf(u"game.exe"_s, 3));
    ASSERT_TRUE(engine.prompt());
    awaitOrFail(engine.gateOpen());
    EXPECT_FALSE(engine.prompt());
    EXPECT_EQ(engine.gate().unlocks().value(u"game.exe"_s), clock->nowMs() + 5 * 60'000);
    ASSERT_EQ(host->callsOf(u"restoreWindow"_s).size(), 1);
    EXPECT_EQ(host->callsOf(u"restoreWindow"_s).first().arguments[u"hwnd"].asInt(), 3);
    EXPECT_TRUE(SettingsStore::instance().getString(u"desktop_gate_v1"_s).has_value());
}

TEST_F(DesktopBlockingChannelTest, PlainAnswers)
{
    start();
    for (const QString &method : {u"openUsageSettings"_s, u"getEssentialApps"_s, u"takePendingInterception"_s,
             u"getScheduleSyncState"_s, u"scheduleVorezAlarms"_s, u"updateWidgetData"_s, u"noSuchMethod"_s})
        EXPECT_TRUE(call(method).isNull()) << method.toStdString();
    EXPECT_EQ(call(u"getReelCounts"_s), EncodableValue(EncodableMap()));
    EXPECT_EQ(call(u"isReelCounterEnabled"_s), EncodableValue(false));
    EXPECT_EQ(call(u"isUsageAccessEnabled"_s), EncodableValue(true));
    const EncodableValue list = EncodableList{u"a"_s, 3};
    EXPECT_EQ(call(u"setPhoneOnlyAllowed"_s, EncodableMap{{u"packages"_s, list}}), list);
    EXPECT_EQ(call(u"getTodayUsageMinutes"_s, EncodableList{u"x"_s}), EncodableValue(EncodableMap()));
    EXPECT_EQ(call(u"grantEmergencyPass"_s, EncodableMap{{u"until"_s, 5}}), EncodableValue(false));
    EXPECT_EQ(call(u"grantEmergencyPass"_s, EncodableMap{{u"packageName"_s, u"a.exe"_s}, {u"openApp"_s, false}}),
        EncodableValue(false));
    EXPECT_EQ(DesktopBlockingChannel::instance().policy().passPackage(), u"a.exe"_s);

    const MethodResult wrong = awaitOrFail(DesktopBlockingChannel::instance().invokeMethod(
        u"grantEmergencyPass"_s, EncodableMap{{u"packageName"_s, u"a.exe"_s}, {u"until"_s, u"soon"_s}}));
    EXPECT_TRUE(wrong.isError());
    EXPECT_TRUE(loggedStartingWith(u"[DesktopBlocking] grantEmergencyPass: "_s));
}

TEST_F(DesktopBlockingChannelTest, ScreenTimeHistoryAndDayArchive)
{
    clock->set(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    awaitOrFail(SettingsStore::instance().setString(
        u"desktop_usage_v2"_s, uR"({"day":"2025-02-28","ms":{"game.exe":600000}})"_s));
    start();
    EXPECT_EQ(SettingsStore::instance().getString(u"desktop_screen_time_v1"_s), uR"({"2025-02-28":10})"_s);
    const EncodableValue days = call(u"getDailyScreenTimeHistory"_s, EncodableMap{{u"days"_s, 3}});
    EXPECT_EQ(days,
        EncodableValue(EncodableList{EncodableMap{{u"day"_s, u"2025-02-26"_s}, {u"minutes"_s, 0}},
            EncodableMap{{u"day"_s, u"2025-02-27"_s}, {u"minutes"_s, 0}},
            EncodableMap{{u"day"_s, u"2025-02-28"_s}, {u"minutes"_s, 10}}}));
    EXPECT_EQ(call(u"getDailyScreenTimeHistory"_s, EncodableMap{{u"days"_s, 0}}).asList()->size(), 1u);
    EXPECT_EQ(call(u"getDailyScreenTimeHistory"_s, EncodableMap{{u"days"_s, 99}}).asList()->size(), 30u);
}

TEST_F(DesktopBlockingChannelTest, NumbersFromOutsideAreHeldInRange)
{
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    // A stored day holds at most 25 hours of use, the length of the day the clocks go back.
    awaitOrFail(SettingsStore::instance().setString(u"desktop_usage_v2"_s,
        uR"({"day":"2025-03-03","ms":{"game.exe":1e300,"mail.exe":-1e300,"chat.exe":600000}})"_s));
    awaitOrFail(SettingsStore::instance().setString(
        u"desktop_screen_time_v1"_s, uR"({"2025-03-01":-1e300,"2025-03-02":1e300})"_s));
    DesktopBlockingChannel &engine = start();
    EXPECT_EQ(call(u"getTodayUsageMinutes"_s,
                  EncodableMap{{u"packages"_s, EncodableList{u"game.exe"_s, u"mail.exe"_s, u"chat.exe"_s}}}),
        EncodableValue(EncodableMap{{u"game.exe"_s, 1500}, {u"mail.exe"_s, 0}, {u"chat.exe"_s, 10}}));
    EXPECT_EQ(call(u"getDailyScreenTimeHistory"_s, EncodableMap{{u"days"_s, 2}}),
        EncodableValue(EncodableList{EncodableMap{{u"day"_s, u"2025-03-01"_s}, {u"minutes"_s, 0}},
            EncodableMap{{u"day"_s, u"2025-03-02"_s}, {u"minutes"_s, 1500}}}));

    // Arguments beyond the 64-bit range stop at its limits.
    call(u"setBlockedSession"_s,
        EncodableMap{{u"packages"_s, EncodableList{u"game.exe"_s}}, {u"expiresAt"_s, 1e300},
            {u"isSessionActive"_s, true}, {u"appEarlyEndMs"_s, EncodableMap{{u"Game.exe"_s, -1e300}}}});
    EXPECT_EQ(engine.policy().session().expiresAt, highest);
    EXPECT_EQ(engine.policy().session().appEarlyEndMs.value(u"game.exe"_s), lowest);
    EXPECT_EQ(engine.policy().reasonFor(u"game.exe"_s, QDateTime::fromMSecsSinceEpoch(clock->nowMs()), {}, {}),
        DesktopBlockReason::session);
    clock->set(QDateTime::fromMSecsSinceEpoch(-1'000));
    EXPECT_EQ(call(u"getSessionRemainingMs"_s), EncodableValue::int64(highest));
    call(u"grantEmergencyPass"_s, EncodableMap{{u"packageName"_s, u"a.exe"_s}, {u"until"_s, -1e300}});
    EXPECT_EQ(engine.policy().passUntil(), lowest);
}

TEST_F(DesktopBlockingChannelTest, ProgramListAndIds)
{
    start();
    host->listApps = EncodableList{
        EncodableMap{{u"exe"_s, u"Steam.EXE"_s}, {u"name"_s, u" Steam "_s}, {u"path"_s, u"C:/steam.exe"_s}},
        EncodableMap{{u"exe"_s, u"steam.exe"_s}, {u"name"_s, u"Steam again"_s}},
        EncodableMap{{u"exe"_s, u"explorer.exe"_s}, {u"name"_s, u"Explorer"_s}},
        EncodableMap{{u"exe"_s, u"regedit.exe"_s}, {u"name"_s, u"Registry"_s}},
        EncodableMap{{u"exe"_s, u"tool.exe"_s}, {u"name"_s, u"Uninstall Tool"_s}},
        EncodableMap{{u"exe"_s, u"acme.exe"_s}, {u"name"_s, u"acme"_s}, {u"aliases"_s, EncodableList{u"ACME2.exe"_s}}},
        u"not a map"_s};
    const EncodableValue apps = call(u"getInstalledApps"_s);
    ASSERT_EQ(apps.asList()->size(), 2u);
    EXPECT_EQ(apps.asList()->at(0)[u"packageName"], EncodableValue(u"acme.exe"_s));
    EXPECT_EQ(apps.asList()->at(1)[u"name"], EncodableValue(u"Steam"_s));
    EXPECT_EQ(apps.asList()->at(1)[u"category"], EncodableValue(u"Games"_s));

    // A window known only by an alias counts under the listed id, followed by its own name.
    call(u"setGateApps"_s, EncodableMap{{u"appsJson"_s, uR"([{"packageName":"acme.exe"}])"_s}});
    host->sendForeground(windowOf(u"acme2.exe"_s, 9));
    ASSERT_TRUE(DesktopBlockingChannel::instance().prompt());
    EXPECT_EQ(promptPackage(*DesktopBlockingChannel::instance().prompt()), u"acme.exe"_s);

    host->fail(u"listApps"_s);
    EXPECT_EQ(call(u"getInstalledApps"_s), EncodableValue(EncodableList()));
    EXPECT_TRUE(logged(u"[DesktopBlocking] listApps: hostfailure"_s));
}

} // namespace
