/*
 * Checks what the controller's init() makes of the state an earlier run left behind: a session
 * that has ended or still runs, the app choice, settings and level progress. The tests write that
 * state through the store before calling init(), then compare the controller, the store and the
 * desktop engine. The program list is handled after init() returns, so tests that depend on it
 * wait for its effect or for the host call. The last test makes the same start in the phone form,
 * where no such work may begin.
 */
#include "await.h"
#include "controller_fixture.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 minute = 60'000;

class ControllerStartup : public ControllerFixture
{
protected:
    // Initialises the storage on each call, so a test can write to it before the controller has
    // started and read from it afterwards.
    StorageService &store()
    {
        StorageService &storage = StorageService::instance();
        awaitOrFail(storage.init());
        return storage;
    }
    // Stores a session that began startedAgoMs before the test clock's present. With 40 minutes
    // ago and a length of 30 it ended 10 minutes ago; with 5 and 25 it has 20 minutes left. The
    // returned value is a copy, so later changes to it must be saved again.
    VorezSession storedSession(qint64 startedAgoMs, int minutes)
    {
        VorezSession session;
        session.startedAt = clock->nowMs() - startedAgoMs;
        session.id = u"sess_"_s + QString::number(session.startedAt);
        session.expiresAt = session.startedAt + minutes * minute;
        session.durationMinutes = minutes;
        session.blockedPackageNames = {u"steam.exe"_s};
        session.activityType = VorezActivityType::deepWork;
        awaitOrFail(store().saveActiveSession(session));
        return session;
    }
    static EncodableList programs(int count)
    {
        EncodableList list;
        for (int i = 0; i < count; ++i) {
            const QString exe = u"program%1.exe"_s.arg(i);
            // The number in the name is padded to three digits, so that sorting by name gives the
            // numeric order: "Program 002" comes before "Program 010".
            list.push_back(EncodableMap{{u"exe"_s, exe}, {u"name"_s, u"Program %1"_s.arg(i, 3, 10, QLatin1Char('0'))}});
        }
        return list;
    }
    // The session as the desktop engine holds it, which can lag behind the controller's
    // activeSession().
    static const DesktopSession &engineSession() { return DesktopBlockingChannel::instance().policy().session(); }
};

TEST_F(ControllerStartup, SessionThatEndedWhileClosedCompletesOnceAtStart)
{
    signIn();
    // The start-up account check would replace the local totals with the server's.
    backend->script("GET", u"/api/auth/me"_s, ScriptedReply{500, Json{{"error", "down"}}});
    VorezSession session = storedSession(40 * minute, 30);
    session.backendSessionId = u"s-gone"_s;
    // Fewer than the 30 planned minutes, so the checks can tell the credited time from the planned
    // length.
    session.creditMinutes = 12;
    awaitOrFail(store().saveActiveSession(session));

    awaitOrFail(controller().init());
    // The second init() must not complete the session again: the totals show one session and the
    // back end sees one completion request.
    awaitOrFail(controller().init());
    drain();

    const VorezController &state = controller();
    EXPECT_FALSE(state.activeSession().has_value());
    EXPECT_FALSE(state.sessionTickerActive());
    EXPECT_EQ(state.stats().totalSessions, 1);
    // The credit minutes count, the history keeps the planned length.
    EXPECT_EQ(state.stats().totalVorezMinutes, 12);
    EXPECT_EQ(state.stats().totalXp, 34);
    ASSERT_EQ(state.stats().sessionHistory.size(), 1);
    EXPECT_EQ(state.stats().sessionHistory.first().durationMinutes, 30);
    EXPECT_TRUE(state.stats().sessionHistory.first().completed);
    ASSERT_TRUE(controller().completedSession().value().has_value());
    EXPECT_EQ(controller().completedSession().value()->id, session.id);
    EXPECT_EQ(controller().completedSession().value()->status, SessionStatus::completed);
    EXPECT_FALSE(store().getActiveSession().has_value());
    EXPECT_EQ(backend->requestsTo(u"/api/sessions/complete"_s).size(), 1);
}

TEST_F(ControllerStartup, RunningSessionResumesAndReachesTheEngineAfterTheProgramList)
{
    const VorezSession session = storedSession(5 * minute, 25);
    host->listApps = programs(3);

    awaitOrFail(controller().init());
    ASSERT_TRUE(controller().activeSession().has_value());
    EXPECT_TRUE(controller().sessionTickerActive());
    // The desktop engine held no session, so the stored times stand.
    EXPECT_EQ(controller().activeSession()->startedAt, session.startedAt);
    EXPECT_EQ(controller().activeSession()->expiresAt, session.expiresAt);
    // The controller already counts the session as active here, but the engine hears of it only
    // after the program list has been read, hence the wait below.
    EXPECT_FALSE(engineSession().isSessionActive);

    ASSERT_TRUE(waitUntil([] { return engineSession().isSessionActive; }));
    EXPECT_FALSE(host->callsOf(u"listApps"_s).isEmpty());
    EXPECT_EQ(engineSession().expiresAt, session.expiresAt);
    EXPECT_TRUE(engineSession().packages.contains(u"steam.exe"_s));
    // The test clock has not moved, so 25 - 5 = 20 whole minutes remain.
    EXPECT_EQ(controller().remainingSeconds(), 20 * 60);
}

TEST_F(ControllerStartup, FirstLongProgramListClearsTheChoiceOnce)
{
    const int installed = int(AppInfo::defaultApps().size()) + 5;
    host->listApps = programs(installed);
    awaitOrFail(controller().init());
    // Waits for the first scripted program by name, because a list that is merely not empty could
    // still be the default apps.
    ASSERT_TRUE(waitUntil(
        [] { return !controller().apps().isEmpty() && controller().apps().first().packageName == u"program0.exe"_s; }));
    drain();

    EXPECT_EQ(controller().apps().size(), installed);
    EXPECT_EQ(controller().blockedAppsCount(), 0);
    // The flag goes down together with the cleared choice. In the next test, where the list is too
    // short, it stays up.
    EXPECT_FALSE(store().needsAppSelectionReset());
    EXPECT_EQ(store().getApps().size(), installed);
}

TEST_F(ControllerStartup, ProgramListNoLongerThanTheDefaultsChangesNothing)
{
    const QList<AppInfo> defaults = AppInfo::defaultApps();
    // Exactly as many programs as there are defaults: the list has to be strictly longer before it
    // replaces them.
    host->listApps = programs(int(defaults.size()));
    awaitOrFail(controller().init());
    // Nothing is expected to change, so the test first makes sure the list was asked for;
    // otherwise the checks could pass before anything had happened.
    ASSERT_TRUE(waitUntil([this] { return !host->callsOf(u"listApps"_s).isEmpty(); }));
    drain();

    ASSERT_EQ(controller().apps().size(), defaults.size());
    EXPECT_EQ(controller().apps().first().packageName, defaults.first().packageName);
    EXPECT_EQ(controller().blockedAppsCount(),
        int(std::count_if(defaults.begin(), defaults.end(), [](const AppInfo &app) { return app.isBlocked; })));
    EXPECT_TRUE(store().needsAppSelectionReset());
}

TEST_F(ControllerStartup, LoadsStoredStateAndDropsUnknownGames)
{
    StorageService &storage = store();
    awaitOrFail(storage.saveDarkMode(false));
    // "noSuchGame" matches no game type. Its entry is dropped, while the one for mentalMath is
    // kept and no init error is logged.
    awaitOrFail(storage.saveLevelProgress(
        Json{{"mentalMath", Json{{"stars", Json{{"1", 3}}}}}, {"noSuchGame", Json{{"stars", Json{{"1", 2}}}}}}));
    QuickStartSettings quick;
    quick.durationMinutes = 50;
    awaitOrFail(storage.saveLastSessionSettings(quick.toJson()));

    awaitOrFail(controller().init());

    EXPECT_FALSE(controller().isDarkMode());
    EXPECT_EQ(controller().levelProgressByGame().keys(), QList<CognitiveGameType>{CognitiveGameType::mentalMath});
    EXPECT_EQ(controller().quickStartSettings().durationMinutes, 50);
    EXPECT_FALSE(loggedStartingWith(u"[VorezController] init error: "_s));
}

} // namespace

namespace {

TEST_F(ControllerStartup, PhoneFormStartsNoBackgroundWork)
{
    // The switch resets the services, so it has to come before signing in. Requests up to that
    // point are then cleared, and the empty list below speaks for init() alone.
    usePhoneForm();
    signIn();
    drain();
    backend->clearRequests();
    awaitOrFail(controller().init());
    drain();
    EXPECT_TRUE(backend->requests().isEmpty());
    EXPECT_TRUE(host->callsOf(u"listApps"_s).isEmpty());
    EXPECT_FALSE(DesktopBlockingChannel::instance().isStarted());
}

} // namespace
