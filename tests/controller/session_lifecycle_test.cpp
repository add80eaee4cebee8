/*
 * Drives the controller through whole sessions against a scripted back end and a hand-moved clock,
 * then compares what it holds with the stored copy, the blocking engine and the requests sent.
 * Time passes when a test moves the clock and asks for a tick, so ends, drifts and rounding can be
 * checked to the millisecond. The usual path is start, advance, tick, then draining the pending
 * work before anything is read. Controller and storage are shared within a test: tests that need
 * prepared data save it first, then reset and initialise the controller so that it loads that
 * data.
 */
#include "await.h"
#include "controller_fixture.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// In milliseconds, the unit of the clock and of the session's start and end.
constexpr qint64 oneMinute = 60'000;

// Wraps the steps shared by the tests below, so that each clock move is followed by the tick that
// lets the controller notice it.
class SessionLifecycle : public ControllerFixture
{
protected:
    // Waits until startSession has finished, registration attempt included, so a test can read the
    // session right after it. A test that needs the start still in flight has to call startSession
    // itself.
    void start(int minutes = 25, VorezMode mode = VorezMode::force, QStringList packages = {u"steam.exe"_s})
    {
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, packages, minutes, mode));
    }
    // The clock moves before the tick, so the tick already sees the new time; the other way round,
    // the change would show one tick late.
    void tick(qint64 advanceMs = 1000)
    {
        clock->advance(advanceMs);
        controller().tickSessionForTests();
    }
    // Runs to the end of the held session and lets the expiry finish.
    void expire()
    {
        // A failed ASSERT leaves this helper only, not the calling test, but it keeps the next
        // line from reading an empty optional.
        ASSERT_TRUE(controller().activeSession().has_value());
        // Advances by exactly what is left, whatever has passed already: after three one-second
        // ticks of a 25-minute session that is 1,497,000 ms.
        clock->advance(controller().activeSession()->expiresAt - clock->nowMs());
        controller().tickSessionForTests();
        drain();
    }
    // The engine's own view of the session, read apart from the controller's, so a test can tell
    // that a start or an end really got through to it.
    static const DesktopSession &engineSession() { return DesktopBlockingChannel::instance().policy().session(); }
    // With no request recorded this gives a default Json, as last() must not be called on an empty
    // list.
    static Json lastBody(const QList<BackendRequest> &requests)
    {
        return requests.isEmpty() ? Json() : requests.last().json();
    }
};

TEST_F(SessionLifecycle, SessionEndToEndAgainstTheBackEnd)
{
    signIn();
    awaitOrFail(controller().init());
    drain();
    // Drops the start-up's requests, so that the count of account reads at the end covers this
    // session alone.
    backend->clearRequests();
    // A failed re-read leaves the local credit to be seen on its own.
    backend->script("GET", u"/api/auth/me"_s, ScriptedReply{500, Json{{"error", "down"}}});

    start(25);
    const Json registration = lastBody(backend->requestsTo(u"/api/sessions/start"_s));
    EXPECT_EQ(registration.value("activityType", ""), "deep_work");
    EXPECT_EQ(registration.value("durationMinutes", 0), 25);
    EXPECT_EQ(registration.value("targetGoal", ""), "Deep Vorez");
    ASSERT_TRUE(controller().activeSession()->backendSessionId.has_value());
    // Copied out, because the active session is gone by the time the completion request is
    // compared with it.
    const QString backendId = *controller().activeSession()->backendSessionId;
    EXPECT_EQ(StorageService::instance().getActiveSession()->backendSessionId, backendId);
    settle();
    EXPECT_TRUE(engineSession().isSessionActive);
    EXPECT_TRUE(engineSession().isStrict);
    EXPECT_EQ(controller().quickStartSettings().durationMinutes, 25);

    for (int i = 0; i < 3; ++i)
        tick();
    // 25 * 60 - 3 = 1497: the three ticks of one second each are taken off exactly.
    EXPECT_EQ(controller().remainingSeconds(), 25 * 60 - 3);
    EXPECT_TRUE(controller().isForceVorezActive());

    expire();
    const VorezController &state = controller();
    EXPECT_FALSE(state.activeSession().has_value());
    EXPECT_FALSE(state.sessionTickerActive());
    EXPECT_EQ(state.stats().totalSessions, 1);
    EXPECT_EQ(state.stats().totalVorezMinutes, 25);
    // The account read is scripted to fail, so these totals can't have come from the server.
    EXPECT_EQ(state.stats().totalXp, 60);
    ASSERT_EQ(state.stats().sessionHistory.size(), 1);
    EXPECT_TRUE(state.stats().sessionHistory.first().completed);
    EXPECT_EQ(state.stats().sessionHistory.first().durationMinutes, 25);
    ASSERT_TRUE(controller().completedSession().value().has_value());
    EXPECT_EQ(controller().completedSession().value()->backendSessionId, backendId);
    EXPECT_FALSE(engineSession().isSessionActive);
    EXPECT_FALSE(StorageService::instance().getActiveSession().has_value());

    const Json completion = lastBody(backend->requestsTo(u"/api/sessions/complete"_s));
    EXPECT_EQ(completion.value("sessionId", ""), backendId.toStdString());
    EXPECT_EQ(completion.value("isCompleted", false), true);
    EXPECT_EQ(completion.value("xpEarned", 0), 60);
    // The account was read once after the completion, and its failure left the local totals
    // standing.
    EXPECT_EQ(backend->requestsTo(u"/api/auth/me"_s).size(), 1);
}

TEST_F(SessionLifecycle, UnregisteredSessionCountsWithoutCredit)
{
    // With no back end the start still succeeds, but the session gets no back-end id, and without
    // one its end earns no minutes or XP.
    makeUnreachable();
    start(25);
    EXPECT_FALSE(controller().activeSession()->backendSessionId.has_value());
    expire();

    EXPECT_EQ(controller().stats().totalSessions, 1);
    EXPECT_EQ(controller().stats().totalVorezMinutes, 0);
    EXPECT_EQ(controller().stats().totalXp, 0);
    ASSERT_EQ(controller().stats().sessionHistory.size(), 1);
    // Lacking credit doesn't make it a failed session: it is counted and kept as completed.
    EXPECT_TRUE(controller().stats().sessionHistory.first().completed);
    EXPECT_TRUE(controller().completedSession().value().has_value());
}

TEST_F(SessionLifecycle, NotCreditedTakesTheCreditBack)
{
    signIn();
    // The request itself succeeds; it is the answer's content that refuses the credit. The session
    // count, minutes and XP must then all return to 0.
    backend->script("POST", u"/api/sessions/complete"_s, ScriptedReply{200, Json{{"credited", false}}});
    start(25);
    expire();

    EXPECT_EQ(controller().stats().totalSessions, 0);
    EXPECT_EQ(controller().stats().totalVorezMinutes, 0);
    EXPECT_EQ(controller().stats().totalXp, 0);
    // The entry isn't removed from the history but turned into one that wasn't completed, in the
    // held stats and in the stored ones.
    ASSERT_EQ(controller().stats().sessionHistory.size(), 1);
    EXPECT_FALSE(controller().stats().sessionHistory.first().completed);
    // A refused credit isn't followed by a new read of the account.
    EXPECT_TRUE(backend->requestsTo(u"/api/auth/me"_s).isEmpty());
    EXPECT_FALSE(StorageService::instance().getStats().sessionHistory.first().completed);
}

TEST_F(SessionLifecycle, ClockMovesOfFiveSecondsOrMoreShiftTheSession)
{
    struct Case
    {
        qint64 moveMs;
        bool shifts;
    };
    // Both directions are tried on each side of the limit: 5,000 ms shifts the session, 4,999 ms
    // leaves it alone.
    for (const Case &c : {Case{3'600'000, true}, Case{-3'600'000, true}, Case{5'000, true}, Case{-5'000, true},
             Case{4'999, false}, Case{-4'999, false}}) {
        SCOPED_TRACE(c.moveMs);
        makeUnreachable();
        start(25);
        tick();
        // A copy, since the tick below may change the session the controller holds.
        const VorezSession before = *controller().activeSession();
        const qint64 remaining = before.expiresAt - clock->nowMs();

        // set() stands for a changed wall clock, unlike advance(), which lets the session run down
        // as in expire().
        clock->set(Clock::now().addMSecs(c.moveMs));
        // Ticks directly, as tick() would let another second pass and the remaining time compared
        // below would be 1,000 ms off.
        controller().tickSessionForTests();
        const VorezSession after = *controller().activeSession();
        // For a move of one hour, start and end both move by 3,600,000 ms; for 4,999 ms neither
        // moves.
        const qint64 shift = c.shifts ? c.moveMs : 0;
        EXPECT_EQ(after.startedAt, before.startedAt + shift);
        EXPECT_EQ(after.expiresAt, before.expiresAt + shift);
        if (c.shifts) {
            // Start and end moved with the clock, so the user neither gains nor loses blocked time
            // by changing it.
            EXPECT_EQ(after.expiresAt - clock->nowMs(), remaining);
            // The watch is not restarted: the next tick sees no drift.
            tick();
            EXPECT_EQ(controller().activeSession()->expiresAt, after.expiresAt);
        }
        // The cases share one controller, so this session has to end before the next case starts
        // its own.
        awaitOrFail(controller().emergencyExitSession());
        drain();
    }
}

TEST_F(SessionLifecycle, RegistrationKeepsItsIdWhenTheHeldCopyWasReplaced)
{
    signIn();
    // The delayed reply holds the registration open long enough for the clock to jump in the
    // middle of it.
    ScriptedReply slow{201, Json{{"session", Json{{"id", "s-late"}}}}};
    slow.delayMs = 300;
    backend->script("POST", u"/api/sessions/start"_s, slow);

    // Kept as a task instead of awaited here, because the test has to act between the request and
    // its answer.
    QCoro::Task<void> starting
        = controller().startSession(VorezActivityType::deepWork, {u"steam.exe"_s}, 25, VorezMode::normal);
    ASSERT_TRUE(waitUntil([this] { return !backend->requestsTo(u"/api/sessions/start"_s).isEmpty(); }));
    // One hour is well past the five-second limit, so the tick replaces the held session with a
    // shifted one while the id is still on its way.
    clock->set(Clock::now().addSecs(3600));
    controller().tickSessionForTests();
    awaitOrFail(std::move(starting));

    ASSERT_TRUE(controller().activeSession().has_value());
    // The late id must land on the replaced session, not on the copy that existed when the request
    // was sent.
    EXPECT_EQ(controller().activeSession()->backendSessionId, u"s-late"_s);
    EXPECT_EQ(StorageService::instance().getActiveSession()->backendSessionId, u"s-late"_s);
    // Storing the id must not bring back the end from before the shift, so stored and held ends
    // have to agree.
    EXPECT_EQ(StorageService::instance().getActiveSession()->expiresAt, controller().activeSession()->expiresAt);
}

TEST_F(SessionLifecycle, EmergencyExitRecordsElapsedMinutesAndTakesXp)
{
    struct Case
    {
        int minutes;
        qint64 afterMs;
        int recorded;
    };
    // Elapsed time is cut to whole minutes, at least 1 and at most the planned length: 10 s gives
    // 1, 7 min 50 s gives 7, and 40 min of a planned 25 gives 25. A planned length of 0 doesn't
    // cap the result, so 10 s still gives 1.
    for (const Case &c :
        {Case{25, 10'000, 1}, Case{25, 7 * oneMinute + 50'000, 7}, Case{25, 40 * oneMinute, 25}, Case{0, 10'000, 1}}) {
        SCOPED_TRACE(c.afterMs);
        makeUnreachable();
        ProgressStats stats = controller().stats();
        stats.totalXp = 30;
        stats.streakDays = 4;
        // The order matters: the stats are saved before the controller is reset, so that the new
        // one loads 30 XP and a streak of 4 in init().
        awaitOrFail(StorageService::instance().init());
        awaitOrFail(StorageService::instance().saveStats(stats));
        VorezController::resetForTests();
        awaitOrFail(controller().init());
        drain();

        start(c.minutes, VorezMode::normal);
        // No tick follows, so even the case that runs 15 minutes past its end still has a session
        // to exit.
        clock->advance(c.afterMs);
        awaitOrFail(controller().emergencyExitSession());

        EXPECT_FALSE(controller().activeSession().has_value());
        EXPECT_EQ(controller().stats().totalXp, 0);
        EXPECT_EQ(controller().stats().streakDays, 0);
        EXPECT_EQ(controller().stats().totalSessions, 0);
        // The history carries over from case to case, so its size isn't compared; the newest entry
        // comes first.
        ASSERT_FALSE(controller().stats().sessionHistory.isEmpty());
        EXPECT_EQ(controller().stats().sessionHistory.first().durationMinutes, c.recorded);
        EXPECT_FALSE(controller().stats().sessionHistory.first().completed);
        // An exit must not be announced as a completed session.
        EXPECT_FALSE(controller().completedSession().value().has_value());
        EXPECT_FALSE(StorageService::instance().getActiveSession().has_value());
        drain();
    }
}

// The end of a session writes the stats before it removes the stored session; a session started
// in that gap (a schedule window, a quick start) keeps its stored copy.
TEST_F(SessionLifecycle, ASessionStartedWhileAnotherEndsStaysStored)
{
    // Stored in the settings file, whose writes take a turn of the loop.
    awaitOrFail(StorageService::instance().init());
    // Both ways of ending a session are tried, since each has its own gap between clearing the
    // held session and removing the stored one.
    for (const bool expiry : {true, false}) {
        SCOPED_TRACE(expiry ? "expiry" : "emergency exit");
        makeUnreachable();
        start(25, VorezMode::normal);
        clock->advance(expiry ? controller().activeSession()->expiresAt - clock->nowMs() : oneMinute);
        // Holds the unfinished exit. An expiry is started by the tick and gives no task to wait
        // for, so drain() finishes that one.
        std::optional<QCoro::Task<void>> exiting;
        if (expiry)
            controller().tickSessionForTests();
        else
            exiting = controller().emergencyExitSession();
        // The session is already gone from the controller while its end is still being written;
        // this is the gap in which the next one starts.
        ASSERT_FALSE(controller().activeSession().has_value());
        // 10 minutes instead of 25, so that the stored copy shows which of the two sessions it
        // belongs to.
        start(10, VorezMode::normal);
        if (exiting)
            awaitOrFail(std::move(*exiting));
        drain();

        ASSERT_TRUE(controller().activeSession().has_value());
        const std::optional<VorezSession> stored = StorageService::instance().getActiveSession();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->id, controller().activeSession()->id);
        EXPECT_EQ(stored->durationMinutes, 10);
        awaitOrFail(controller().emergencyExitSession());
        // An ordinary exit still clears the store, so keeping the newer session doesn't leave
        // stale ones behind.
        EXPECT_FALSE(StorageService::instance().getActiveSession().has_value());
        drain();
    }
}

// Minutes and XP from the store count up and down to the limits of an int, never past them.
TEST_F(SessionLifecycle, ExtremeStoredNumbersStopAtTheLimits)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    signIn();
    backend->script("GET", u"/api/auth/me"_s, ScriptedReply{500, Json{{"error", "down"}}});
    awaitOrFail(StorageService::instance().init());
    ProgressStats stats;
    // Only 5 below the limit, so that adding the session's credit would overflow an int if it
    // weren't capped.
    stats.totalXp = most - 5;
    stats.totalVorezMinutes = most - 5;
    awaitOrFail(StorageService::instance().saveStats(stats));
    VorezSession stored;
    stored.id = u"sess_1"_s;
    stored.startedAt = clock->nowMs();
    stored.expiresAt = stored.startedAt + 25 * oneMinute;
    stored.durationMinutes = 25;
    // The credit is apart from the length: the session still lasts 25 minutes but is worth the
    // largest int.
    stored.creditMinutes = most;
    // Needed for the credit, as a session without a back-end id earns none.
    stored.backendSessionId = u"b-1"_s;
    stored.status = SessionStatus::active;
    awaitOrFail(StorageService::instance().saveActiveSession(stored));
    VorezController::resetForTests();
    awaitOrFail(controller().init());
    drain();
    ASSERT_TRUE(controller().activeSession().has_value());

    expire();
    EXPECT_EQ(controller().stats().totalVorezMinutes, most);
    EXPECT_EQ(controller().stats().totalXp, most);
    EXPECT_EQ(lastBody(backend->requestsTo(u"/api/sessions/complete"_s)).value("xpEarned", 0), most);

    // Taken back from the limit, the credit leaves nothing; an exit takes nothing below 0.
    backend->script("POST", u"/api/sessions/complete"_s, ScriptedReply{200, Json{{"credited", false}}});
    // The same record under a new id and fresh times, so the restarted controller picks it up as
    // another running session with the same credit.
    stored.id = u"sess_2"_s;
    stored.startedAt = clock->nowMs();
    stored.expiresAt = stored.startedAt + 25 * oneMinute;
    awaitOrFail(StorageService::instance().saveActiveSession(stored));
    VorezController::resetForTests();
    awaitOrFail(controller().init());
    drain();
    expire();
    // The total already stands at the limit, so adding the credit leaves it there; taking the same
    // amount back then gives exactly 0.
    EXPECT_EQ(controller().stats().totalVorezMinutes, 0);
    EXPECT_EQ(controller().stats().totalXp, 0);

    stats = controller().stats();
    // Subtracting anything from the smallest int would overflow; the exit has to bring the total
    // up to 0 instead.
    stats.totalXp = least;
    awaitOrFail(StorageService::instance().saveStats(stats));
    VorezController::resetForTests();
    awaitOrFail(controller().init());
    drain();
    start(25, VorezMode::normal);
    awaitOrFail(controller().emergencyExitSession());
    EXPECT_EQ(controller().stats().totalXp, 0);
    drain();
}

TEST_F(SessionLifecycle, AddingProgramsKeepsEachProgramsOwnEnd)
{
    makeUnreachable();
    // 5 minutes left, one program added for 10: the session grows by 5 minutes.
    start(25, VorezMode::normal, {u"a.exe"_s});
    // 20 of 25 minutes have passed, so 5 are left.
    clock->advance(20 * oneMinute);
    const qint64 now = clock->nowMs();
    const qint64 startedAt = controller().activeSession()->startedAt;
    EXPECT_TRUE(awaitOrFail(controller().addAppsToSession({u"b.exe"_s}, 10)));
    VorezSession session = *controller().activeSession();
    EXPECT_EQ(session.expiresAt, now + 10 * oneMinute);
    // The planned 25 minutes grow by the 5 that the end moved out.
    EXPECT_EQ(session.durationMinutes, 30);
    EXPECT_EQ(session.blockedPackageNames, (QStringList{u"a.exe"_s, u"b.exe"_s}));
    // Each program's end is kept as a distance from the session's end: a.exe still stops at its
    // old time, now 5 minutes before the new end.
    EXPECT_EQ(session.appEarlyEndMs, (QMap<QString, qint64>{{u"a.exe"_s, 5 * oneMinute}}));
    // b.exe joined 20 minutes after the start, so its late start is 1,200,000 ms.
    EXPECT_EQ(session.appLateStartMs, (QMap<QString, qint64>{{u"b.exe"_s, now - startedAt}}));
    EXPECT_EQ(controller().sessionLockedPackages(), (QStringList{u"a.exe"_s, u"b.exe"_s}));

    // 30 minutes left, one program for 10: the end stays, the new one ends 20 minutes early.
    awaitOrFail(controller().emergencyExitSession());
    start(40, VorezMode::normal, {u"a.exe"_s});
    clock->advance(10 * oneMinute);
    const qint64 end = controller().activeSession()->expiresAt;
    EXPECT_TRUE(awaitOrFail(controller().addAppsToSession({u"c.exe"_s}, 10)));
    session = *controller().activeSession();
    EXPECT_EQ(session.expiresAt, end);
    // 30 minutes left less the 10 asked for gives 20. a.exe has no entry, because it runs to the
    // session's end.
    EXPECT_EQ(session.appEarlyEndMs, (QMap<QString, qint64>{{u"c.exe"_s, 20 * oneMinute}}));
    // The watch follows the change: the next tick sees no clock jump.
    tick();
    EXPECT_EQ(controller().activeSession()->expiresAt, end);

    // An empty list and a length of 0 minutes are both refused with false.
    EXPECT_FALSE(awaitOrFail(controller().addAppsToSession({}, 10)));
    EXPECT_FALSE(awaitOrFail(controller().addAppsToSession({u"d.exe"_s}, 0)));
    awaitOrFail(controller().emergencyExitSession());
    // A session started with these arguments takes no further programs, even when list and minutes
    // are valid.
    awaitOrFail(controller().startSession(
        VorezActivityType::silentVorez, {u"a.exe"_s}, 30, VorezMode::force, std::nullopt, false, true));
    EXPECT_FALSE(awaitOrFail(controller().addAppsToSession({u"d.exe"_s}, 10)));
}

// Whether programs are added until every program unlocks, and the minutes the session is recorded with.
class RecordedOnce : public SessionLifecycle, public ::testing::WithParamInterface<std::pair<bool, int>>
{
};

// Moving the end must not make a second session of it, neither in the local history and today's
// totals nor after the back end's history is merged in.
TEST_P(RecordedOnce, ASessionIsOneHistoryEntryWhereverItsEndMoved)
{
    const auto [extend, recordedMinutes] = GetParam();
    signIn();
    awaitOrFail(controller().init());
    drain();
    // Leaves the start-up's requests out, so the counts below belong to this one session.
    backend->clearRequests();
    start(5, VorezMode::normal, {u"a.exe"_s});
    tick(30'000);
    if (extend) {
        // "Until all apps unlock": the minutes left rounded up, so the end moves out by 30 s.
        const qint64 left = (controller().activeSession()->remainingMilliseconds() + oneMinute - 1) / oneMinute;
        // With 4 min 30 s left, (270,000 + 59,999) / 60,000 gives 5, so the session now ends 5 min
        // 30 s after its start.
        EXPECT_TRUE(awaitOrFail(controller().addAppsToSession({u"b.exe"_s}, int(left))));
    }
    expire();
    ASSERT_EQ(backend->requestsTo(u"/api/sessions/history"_s).size(), 1) << "the back end's history was merged";

    const VorezController &state = controller();
    ASSERT_EQ(state.stats().sessionHistory.size(), 1);
    EXPECT_EQ(state.stats().sessionHistory.first().durationMinutes, recordedMinutes);
    EXPECT_EQ(state.stats().totalSessions, 1);
    EXPECT_EQ(state.sessionsCompletedToday(), 1);
    EXPECT_EQ(state.todayVorezMinutes(), recordedMinutes);
    EXPECT_EQ(StorageService::instance().getStats().sessionHistory.size(), 1);
    // Adding a program doesn't register the session a second time.
    EXPECT_EQ(backend->requestsTo(u"/api/sessions/start"_s).size(), 1);
    EXPECT_EQ(backend->requestsTo(u"/api/sessions/complete"_s).size(), 1);

    // Merged again, as after each sign-in: still the one session.
    awaitOrFail(controller().refreshWeeklyProgress());
    EXPECT_EQ(controller().stats().sessionHistory.size(), 1);
}

// The extended session lasts 5.5 minutes and is recorded as 6; left as started it is 5.
INSTANTIATE_TEST_SUITE_P(SessionLifecycle, RecordedOnce, ::testing::Values(std::pair{false, 5}, std::pair{true, 6}),
    [](const auto &info) { return info.param.first ? "ExtendedUntilAllUnlock" : "LeftAsStarted"; });

// The values are the streak before the session, the streak the server reports after it, and the
// milestone expected, with 0 for none.
class StreakMilestone : public SessionLifecycle, public ::testing::WithParamInterface<std::tuple<int, int, int>>
{
};

TEST_P(StreakMilestone, SetOnlyWhenTheStreakGrowsOntoAMilestone)
{
    const auto [before, after, milestone] = GetParam();
    ProgressStats stats;
    stats.streakDays = before;
    awaitOrFail(StorageService::instance().init());
    awaitOrFail(StorageService::instance().saveStats(stats));
    // Signed in only after the start-up, whose account check would read the server's streak.
    awaitOrFail(controller().init());
    drain();
    const QString email = signIn();
    const Json serverUser{{"id", "u1"}, {"email", email.toStdString()}, {"name", "Ada"}, {"streakDays", before},
        {"totalXp", 100}, {"totalVorezMin", 25}};
    awaitOrFail(controller().loginWithServerAccount(
        UserProfile::fromJson(serverUser), serverUser, controller().accountReadStarted()));
    drain();
    // Scripted after the login, so the new streak first arrives with the account read that follows
    // the completed session.
    backend->script("GET", u"/api/auth/me"_s,
        ScriptedReply{200,
            Json{{"user",
                Json{{"id", "u1"}, {"email", email.toStdString()}, {"name", "Ada"}, {"streakDays", after},
                    {"totalXp", 100}, {"totalVorezMin", 25}}}}});

    start(25);
    expire();
    EXPECT_EQ(controller().stats().streakDays, after);
    // The 0 of the parameters stands for an empty optional here.
    EXPECT_EQ(controller().streakMilestone().value(), milestone ? std::optional(milestone) : std::nullopt);
}

// 6 to 7 and 2 to 3 grow onto a milestone. 7 to 8 grows past one, and 7 to 7 stands on one without
// growing, so neither sets it.
INSTANTIATE_TEST_SUITE_P(Streaks, StreakMilestone,
    ::testing::Values(std::tuple{6, 7, 7}, std::tuple{7, 8, 0}, std::tuple{7, 7, 0}, std::tuple{2, 3, 3}));

} // namespace
