/*
 * Follows the prompts the engine shows on Windows when a gated or over-budget program comes to the
 * front, and what each answer to them does. A test sets the gate list and budget as JSON, sends
 * foreground windows through the fake host, then reads the prompt key, the recorded skips and the
 * host calls. Where use from earlier in the day is needed, usedToday() must come first, since it
 * resets the channel and would undo settings made before it.
 */
#include "engine_fixture.h"
#include "storage/settings_store.h"

using namespace Qt::StringLiterals;

namespace {

class DesktopPromptActionsTest : public EngineFixture
{
protected:
    DesktopPromptActionsTest()
        : EngineFixture(DesktopOs::windows)
    { }
    void SetUp() override
    {
        EngineFixture::SetUp();
        recordEvents();
    }
    void gate(const char *json) { call(u"setGateApps"_s, EncodableMap{{u"appsJson"_s, QString::fromUtf8(json)}}); }
    void budget(const char *json)
    {
        call(u"setDailyBudget"_s, EncodableMap{{u"budgetJson"_s, QString::fromUtf8(json)}});
    }
    // Today's counted use, stored before the engine reads it.
    void usedToday(const QString &id, qint64 minutes)
    {
        // Stored use is read when the engine starts, so the old one has to go before the value is
        // written. Event recording is then set up again for the new one.
        DesktopBlockingChannel::resetForTests();
        // The day has to match the fixture clock, or the use would not count as today's. 15
        // minutes are stored as 900'000 ms.
        awaitOrFail(SettingsStore::instance().setString(u"desktop_usage_v2"_s,
            QStringLiteral(R"({"day":"2025-03-03","ms":{"%1":%2}})").arg(id).arg(minutes * 60'000)));
        recordEvents();
    }
};

// Moving from one gated program to another counts as turning away from the first. Only a.exe gets
// a skip, because the prompt for b.exe is still open.
TEST_F(DesktopPromptActionsTest, AnotherProgramsGatePromptRecordsASkip)
{
    gate(R"([{"packageName":"a.exe"},{"packageName":"b.exe","dailyOpenLimit":3}])");
    host->sendForeground(windowOf(u"a.exe"_s, 1));
    clock->advance(500);
    host->sendForeground(windowOf(u"b.exe"_s, 2));
    ASSERT_TRUE(engine().prompt());
    EXPECT_EQ(promptKey(*engine().prompt()), u"gate:b.exe:P|1|3|false"_s);
    EXPECT_EQ(engine().gate().skips().value(u"a.exe"_s), 1);
    // The same decision again keeps the prompt; B's prompt time started anew, so C does not close it yet.
    host->sendForeground(windowOf(u"b.exe"_s, 2));
    clock->advance(2000);
    // This comes 2500 ms after the prompt for a.exe but 2000 ms after the one for b.exe. Measured
    // from the first, the prompt would have been older than it is.
    host->sendForeground(windowOf(u"c.exe"_s, 3));
    EXPECT_TRUE(engine().prompt());
}

TEST_F(DesktopPromptActionsTest, BudgetThenGateForOneProgramRecordsNoSkip)
{
    usedToday(u"a.exe"_s, 15);
    budget(R"({"enabled":true,"limitMinutes":15})");
    gate(R"([{"packageName":"a.exe"}])");
    // Both the used-up budget and the gate apply to this program, and the budget prompt goes
    // first.
    host->sendForeground(windowOf(u"a.exe"_s, 1));
    ASSERT_TRUE(engine().prompt());
    EXPECT_EQ(promptKey(*engine().prompt()), u"budget:a.exe"_s);
    budget(R"({"enabled":true,"limitMinutes":60})"); // no longer used up: the prompt goes
    EXPECT_FALSE(engine().prompt());
    host->sendForeground(windowOf(u"a.exe"_s, 1));
    EXPECT_EQ(promptKey(*engine().prompt()), u"gate:a.exe:P|1|null|false"_s);
    // The prompt that closed was a budget prompt, and the gate prompt for the same program is
    // still waiting, so neither counts as a skip.
    EXPECT_TRUE(engine().gate().skips().isEmpty());
}

TEST_F(DesktopPromptActionsTest, StrictBudgetRefusesMoreTime)
{
    usedToday(u"a.exe"_s, 15);
    budget(R"({"enabled":true,"limitMinutes":15,"strict":true})");
    host->sendForeground(windowOf(u"a.exe"_s, 1));
    ASSERT_TRUE(engine().prompt());
    awaitOrFail(engine().gateOpen()); // not a gate prompt: nothing
    EXPECT_TRUE(engine().prompt());
    // The refused request still closes the prompt, but adds no minutes and does not bring the
    // window back.
    awaitOrFail(engine().budgetAddTime());
    settle();
    EXPECT_FALSE(engine().prompt());
    EXPECT_EQ(engine().budget().extraMinutes(), 0);
    EXPECT_TRUE(host->callsOf(u"restoreWindow"_s).isEmpty());
}

TEST_F(DesktopPromptActionsTest, MoreTimeReopensThroughItsPathWhenTheWindowIsGone)
{
    usedToday(u"a.exe"_s, 15);
    budget(R"({"enabled":true,"limitMinutes":15})");
    // The host now answers that the window could not be restored, so the engine falls back to
    // starting the program from the path that came with its window.
    host->restoreAnswer = false;
    host->sendForeground(windowOf(u"a.exe"_s, 1, 1, u"C:/a.exe"_s));
    awaitOrFail(engine().budgetAddTime());
    settle();
    EXPECT_EQ(engine().budget().extraMinutes(), 10);
    ASSERT_EQ(host->callsOf(u"launchApp"_s).size(), 1);
    EXPECT_EQ(host->callsOf(u"launchApp"_s).first().arguments[u"path"], EncodableValue(u"C:/a.exe"_s));
    // The added time is stored at once, so it survives a restart. All 15 minutes were used with no
    // overrun, which makes the grant exactly 10.
    EXPECT_EQ(SettingsStore::instance().getString(u"desktop_budget_day_v1"_s),
        uR"({"day":"2025-03-03","extraMinutes":10,"extensions":1,"warned":[]})"_s);
}

TEST_F(DesktopPromptActionsTest, UnlistedProgramWithoutPathIsNotReopened)
{
    // No window or gate list has mentioned x.exe, so there is no path to start it from. The call
    // answers false and launches nothing.
    EXPECT_EQ(call(u"grantEmergencyPass"_s,
                  EncodableMap{{u"packageName"_s, u"x.exe"_s}, {u"until"_s, 1}, {u"openApp"_s, true}}),
        EncodableValue(false));
    EXPECT_TRUE(host->callsOf(u"launchApp"_s).isEmpty());
}

TEST_F(DesktopPromptActionsTest, PuzzleAndUnlockBringTheProgramBack)
{
    gate(R"([{"packageName":"a.exe","dailyMinutesLimit":30}])");
    host->sendForeground(windowOf(u"a.exe"_s, 1));
    // Going to the puzzle leaves the gate prompt without a skip, since the user is still trying to
    // open the program. The event carries the route and the program.
    awaitOrFail(engine().gatePuzzle());
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().arguments,
        EncodableValue(EncodableMap{{u"route"_s, u"gate_puzzle"_s}, {u"package"_s, u"a.exe"_s}}));
    EXPECT_TRUE(engine().gate().skips().isEmpty());
    // The name is matched without regard to case, so A.exe unlocks a.exe and its open is counted
    // under the lower-case name. A granted unlock also brings the window back.
    EXPECT_EQ(call(u"grantGateUnlock"_s, EncodableMap{{u"packageName"_s, u"A.exe"_s}, {u"minutes"_s, 10}}),
        EncodableValue(true));
    EXPECT_EQ(host->callsOf(u"restoreWindow"_s).size(), 1);
    EXPECT_EQ(engine().gate().opens().value(u"a.exe"_s), 1);
    const EncodableValue stats = call(u"getGateStats"_s, {});
    EXPECT_EQ(stats[u"opens"], EncodableValue(EncodableMap{{u"a.exe"_s, 1}}));
}

} // namespace
