/*
 * Runs the blocking engine with its Linux process scan over a made-up process folder and checks
 * which programs it tells to end. Setup writes the process tree and gives the engine a signal
 * function that only notes process ids. Each test sets its rules through channel calls, runs
 * passes with scanPass(), then reads the noted ids, the events and the prompt. The ids pile up
 * across passes, so tests clear the list before a pass they want to look at alone.
 */
#include "engine_fixture.h"
#include "fake_proc_tree.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr uint me = 1000;

// The engine's Linux scan over a fake process folder; the signal function only records.
class DesktopProcessScanTest : public EngineFixture
{
protected:
    DesktopProcessScanTest()
        : EngineFixture(DesktopOs::linux)
    { }
    // The base setup has to run first, because the lines after it use its temporary folder and
    // engine.
    void SetUp() override
    {
        EngineFixture::SetUp();
        const QString root = tempDir() + u"/proc"_s;
        // Process 1 belongs to user 0. The others belong to the scanned user and hang below the
        // session process 10. Linux cuts process names to 15 characters, hence "gnome-session-b"
        // and "gnome-terminal-".
        addFakeProcess(root, 1, u"/sbin/init"_s, u"systemd"_s, 0, 0);
        addFakeProcess(root, 10, u"/usr/bin/gnome-session-binary"_s, u"gnome-session-b"_s, me, 1);
        addFakeProcess(root, 11, u"/usr/bin/gnome-terminal-server"_s, u"gnome-terminal-"_s, me, 10);
        addFakeProcess(root, 12, u"/usr/bin/steam"_s, u"steam"_s, me, 10);
        addFakeProcess(root, 13, u"/usr/bin/nautilus"_s, u"nautilus"_s, me, 10);
        addFakeProcess(root, 14, u"/opt/game/game"_s, u"game"_s, me, 10);
        // Returning true reports a delivered signal, yet nothing real is touched and the fake
        // process stays in the folder.
        engine().setProcessScan(LinuxProcessScan(root, 99, me, [this](qint64 pid) {
            signalled.append(pid);
            return true;
        }));
        recordEvents();
    }
    // Runs passes until an even one (the scan's) has run.
    void scanPass()
    {
        // Two ticks in a row include one even pass whatever the count was before, so callers need
        // not know how many ticks have run.
        for (int i = 0; i < 2; ++i) {
            awaitOrFail(engine().tick());
            settle();
        }
    }

    QList<qint64> signalled;
};

TEST_F(DesktopProcessScanTest, SessionEndsOnlyItsPrograms)
{
    call(u"setBlockedSession"_s,
        EncodableMap{{u"packages"_s, EncodableList{u"steam"_s, u"nautilus"_s}},
            {u"expiresAt"_s, EncodableValue::int64(clock->nowMs() + 600'000)}, {u"isSessionActive"_s, true}});
    // Setting the session may already start a scan. Clearing here leaves only what the next pass
    // signals.
    signalled.clear();
    scanPass();
    EXPECT_EQ(signalled, QList<qint64>{12}); // nautilus is part of the desktop shell
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().arguments[u"package"], EncodableValue(u"steam"_s));

    signalled.clear();
    scanPass();
    // The fake process never goes away, so the next scan signals it again. The clock has not
    // moved, which is why no second event follows.
    EXPECT_EQ(signalled, QList<qint64>{12});
    EXPECT_EQ(events.size(), 1); // at most one event per 3 s
}

TEST_F(DesktopProcessScanTest, UsedUpBudgetEndsNothing)
{
    call(u"setDailyBudget"_s, EncodableMap{{u"budgetJson"_s, uR"({"enabled":true,"limitMinutes":15})"_s}});
    // The program is in front for 20 steps of one minute, which takes it past the 15-minute budget
    // and brings up the budget prompt.
    host->foreground = windowOf(u"game"_s, 5);
    for (int i = 0; i < 20; ++i) {
        clock->advance(60'000);
        awaitOrFail(engine().tick());
        settle();
    }
    ASSERT_TRUE(engine().prompt());
    EXPECT_TRUE(std::holds_alternative<DesktopBudgetPrompt>(*engine().prompt()));
    // Rules exist, so the scan runs, but none names these programs.
    call(u"setBlockingRules"_s,
        EncodableMap{{u"rulesJson"_s,
            uR"([{"id":"1","appPackageName":"other","appName":"Other","type":"usage","dailyLimitMinutes":1}])"_s}});
    scanPass();
    EXPECT_TRUE(signalled.isEmpty());
}

TEST_F(DesktopProcessScanTest, GateEndsOnlyWhenItsDayIsOverAndNoPassIsHeld)
{
    // With one open allowed and none used, the gate's decision is a pause, which leaves the
    // running program alone.
    call(u"setGateApps"_s, EncodableMap{{u"appsJson"_s, uR"([{"packageName":"game","dailyOpenLimit":1}])"_s}});
    scanPass();
    EXPECT_TRUE(signalled.isEmpty()); // a pause does not end it

    call(u"grantGateUnlock"_s, EncodableMap{{u"packageName"_s, u"game"_s}, {u"minutes"_s, 1}});
    clock->advance(11 * 60'000); // the ten-minute unlock ran out and the one open is used
    scanPass();
    EXPECT_EQ(signalled, QList<qint64>{14});
    ASSERT_TRUE(engine().prompt());
    // The key reads as the open limit of 1 being reached for game. Unlike the pause, this decision
    // ends the process and also shows the prompt.
    EXPECT_EQ(promptKey(*engine().prompt()), u"gate:game:L|1"_s);
    EXPECT_EQ(host->callsOf(u"showWindow"_s).size(), 1);

    signalled.clear();
    // The open limit is still reached. Only the pass, valid for ten minutes from now, keeps the
    // scan from ending the program.
    call(u"grantEmergencyPass"_s,
        EncodableMap{{u"packageName"_s, u"game"_s}, {u"until"_s, EncodableValue::int64(clock->nowMs() + 600'000)}});
    scanPass();
    EXPECT_TRUE(signalled.isEmpty());
}

// The scan runs only while something names a program to end, and starts as soon as something does.
// Its process folder is missing here, so every scan leaves one log line.
TEST_F(DesktopProcessScanTest, ScansOnlyWhileSomethingNamesAProgram)
{
    engine().setProcessScan(LinuxProcessScan(tempDir() + u"/none"_s, 99, me, [](qint64) { return false; }));
    const auto session = [this](EncodableList packages, qint64 endsInMs) {
        call(u"setBlockedSession"_s,
            EncodableMap{{u"packages"_s, std::move(packages)},
                {u"expiresAt"_s, EncodableValue::int64(clock->nowMs() + endsInMs)}, {u"isSessionActive"_s, true}});
    };
    const auto rule = [this](bool enabled) {
        call(u"setBlockingRules"_s,
            EncodableMap{{u"rulesJson"_s,
                uR"([{"id":"1","appPackageName":"steam","appName":"Steam","type":"usage","dailyLimitMinutes":1,"isEnabled":%1}])"_s
                    .arg(enabled ? u"true"_s : u"false"_s)}});
    };
    // The steps share one engine and build on each other, so their order matters. The third sets a
    // session of 600'000 ms and the fourth moves the clock by exactly that, which shows that a
    // session is over at its end time. It then stays over and cannot cause the scans of later
    // steps.
    const struct
    {
        const char *state;
        std::function<void()> enter;
        bool scans;
    } steps[] = {
        {"nothing chosen", [] {}, false},
        {"a session without programs", [&] { session({}, 600'000); }, false},
        {"a session with a program", [&] { session({u"steam"_s}, 600'000); }, true},
        {"that session over", [&] { clock->advance(600'000); }, false},
        {"a rule switched off", [&] { rule(false); }, false},
        {"a rule switched on", [&] { rule(true); }, true},
        {"no rules",
            [&] {
                call(u"setBlockingRules"_s, EncodableMap{{u"rulesJson"_s, u"[]"_s}});
            },
            false},
        {"a gated program",
            [&] {
                // The gate has not been used up, and the program would only be paused. Being
                // listed is enough for the scan to run.
                call(u"setGateApps"_s,
                    EncodableMap{{u"appsJson"_s, uR"([{"packageName":"game","dailyOpenLimit":1}])"_s}});
            },
            true},
    };
    // Each scan fails to list the missing folder and logs it, so counting these lines counts the
    // scans.
    const auto scans = [this] { return logLines().filter(u"[DesktopBlocking] process scan: cannot list"_s).size(); };
    for (const auto &step : steps) {
        step.enter();
        // Taken after enter(), because the channel call can start a scan by itself. Only scans
        // from the regular passes are compared.
        const qsizetype before = scans();
        scanPass();
        EXPECT_EQ(scans() > before, step.scans) << step.state;
    }
}

} // namespace
