/*
 * Checks how events from the blocking side reach the controller and what it does with them:
 * counting blocked attempts, logging them to the back end, setting the deep-link route and
 * granting an emergency pass. In the desktop form they start at the fake host or the in-process
 * channel; in the phone form a scripted service raises them. Both fixtures sign in, run init(),
 * drain, and clear the recorded requests, so each test sees its own requests only. Effects are
 * read from the controller, the stores and the request bodies.
 */
#include "await.h"
#include "controller_fixture.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "scripted_blocking_service.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "services/sync_queue_service.h"
#include "state/vorez_controller.h"
#include "storage/settings_store.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

class EventsAndRoutes : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        signIn();
        awaitOrFail(controller().init());
        drain();
        backend->clearRequests();
    }
    // Reports a window of this program as the foreground one, then waits until the engine, the
    // controller and any log request are done.
    void foreground(const QString &exe)
    {
        host->sendForeground(windowOf(exe, 11));
        drain();
    }
    QList<Json> interceptionLogs() const
    {
        QList<Json> bodies;
        for (const BackendRequest &request : backend->requestsTo(u"/api/interceptions/log"_s))
            bodies.append(request.json());
        return bodies;
    }
};

// The same state object in the phone form, where the events come over the channel from the
// platform's service instead of from the engine in process.
class PhoneEventsAndRoutes : public EventsAndRoutes
{
protected:
    void SetUp() override
    {
        // Calls the base fixture directly and passes over EventsAndRoutes::SetUp(), which would
        // sign in and initialise the controller in the desktop form before the switch.
        ControllerFixture::SetUp();
        usePhoneForm();
        controller(); // builds the client and its stand-in, whose answerer the script replaces
        phone = std::make_unique<ScriptedBlockingService>();
        signIn();
        awaitOrFail(controller().init());
        drain();
        backend->clearRequests();
    }
    void TearDown() override
    {
        // The scripted phone goes last, because the base teardown still runs and disposes the
        // controller that talks to it.
        ControllerFixture::TearDown();
        phone.reset();
    }

    std::unique_ptr<ScriptedBlockingService> phone;
};

TEST_F(EventsAndRoutes, BlockedAttemptsAreCountedAtMostOncePerThreeSeconds)
{
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"steam.exe"_s}, 25, VorezMode::force));
    const QString backendId = controller().activeSession()->backendSessionId.value_or(QString());
    // The id must not be empty, or the comparison with the logged sessionId below would prove
    // little.
    ASSERT_FALSE(backendId.isEmpty());

    foreground(u"steam.exe"_s);
    ASSERT_TRUE(controller().interceptedEvent().value().has_value());
    EXPECT_EQ(controller().interceptedEvent().value()->package, u"steam.exe"_s);
    EXPECT_EQ(controller().activeSession()->distractionsBlockedCount, 1);
    EXPECT_EQ(controller().stats().distractionsBlocked, 1);
    EXPECT_EQ(controller().stats().blockedOn(Clock::now()), 1);
    EXPECT_EQ(StorageService::instance().getStats().distractionsBlocked, 1);
    ASSERT_EQ(interceptionLogs().size(), 1);
    EXPECT_EQ(interceptionLogs().first().value("actionTaken", ""), "interception_shown");
    EXPECT_EQ(interceptionLogs().first().value("sessionId", ""), backendId.toStdString());

    // Two seconds after the counted attempt this one is ignored. One second later the gap is
    // exactly 3 seconds and the attempt counts, so the limit itself is enough. The gap runs from
    // the last counted attempt: the ignored one did not start it afresh.
    clock->advance(2'000);
    foreground(u"steam.exe"_s);
    EXPECT_EQ(controller().stats().distractionsBlocked, 1);

    clock->advance(1'000);
    foreground(u"steam.exe"_s);
    EXPECT_EQ(controller().stats().distractionsBlocked, 2);
    EXPECT_EQ(controller().activeSession()->distractionsBlockedCount, 2);
}

TEST_F(PhoneEventsAndRoutes, ServiceEventsReachTheStateObject)
{
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"com.game"_s}, 25, VorezMode::force));
    int routeChanges = 0;
    QObject::connect(
        &controller().deepLinkRoute(), &ValueNotifierBase::changed, &controller(), [&routeChanges] { ++routeChanges; });

    // The event names its package and display name by key, while InterceptedAppEvent takes the
    // name first and the package second.
    phone->raise(u"onBlockedAppLaunched"_s, EncodableMap{{u"package"_s, u"com.game"_s}, {u"name"_s, u"Game"_s}});
    drain();
    EXPECT_EQ(controller().interceptedEvent().value(), (InterceptedAppEvent{u"Game"_s, u"com.game"_s}));
    EXPECT_EQ(controller().activeSession()->distractionsBlockedCount, 1);
    EXPECT_EQ(controller().stats().distractionsBlocked, 1);
    ASSERT_EQ(interceptionLogs().size(), 1);
    EXPECT_EQ(interceptionLogs().first().value("packageName", ""), "com.game");

    phone->raise(u"onDeepLinkNavigate"_s, EncodableMap{{u"route"_s, u"gate_puzzle"_s}, {u"package"_s, u"com.game"_s}});
    drain();
    // The route and the package arrive as separate values and are joined with a colon into one
    // route string.
    EXPECT_EQ(controller().deepLinkRoute().value(), u"gate_puzzle:com.game"_s);
    EXPECT_EQ(routeChanges, 1);
}

TEST_F(EventsAndRoutes, ActionsOtherThanShownAreReportedNotCounted)
{
    // Another action than the shown one is still logged but leaves the counter at 0. No session
    // runs here, so the log carries a null sessionId.
    awaitOrFail(controller().recordBlockedAttempt(u"Steam"_s, u"steam.exe"_s, u"returned_to_vorez"_s));
    EXPECT_EQ(controller().stats().distractionsBlocked, 0);
    ASSERT_EQ(interceptionLogs().size(), 1);
    EXPECT_EQ(interceptionLogs().first().value("actionTaken", ""), "returned_to_vorez");
    EXPECT_TRUE(interceptionLogs().first()["sessionId"].is_null());
}

TEST_F(EventsAndRoutes, OfflineAttemptIsCountedAndQueued)
{
    makeUnreachable();
    // Without a third argument the attempt counts as a shown one. The local count does not depend
    // on the log getting through.
    awaitOrFail(controller().recordBlockedAttempt(u"Steam"_s, u"steam.exe"_s));
    EXPECT_EQ(controller().stats().distractionsBlocked, 1);
    // Reads the queue straight from the settings, where each waiting request is one string, to
    // show that it was stored and not just held in memory.
    const QStringList queued
        = SettingsStore::instance().getStringList(SyncQueueService::queueKey).value_or(QStringList());
    ASSERT_EQ(queued.size(), 1);
    EXPECT_TRUE(queued.first().contains(u"steam.exe"_s));
}

// Counters read from the store may already stand at the top of an int: counting on stops there.
TEST_F(EventsAndRoutes, StoredCountersAtTheTopStayThere)
{
    constexpr int most = std::numeric_limits<int>::max();
    const QString today = ProgressStats::dayKey(QDateTime::fromMSecsSinceEpoch(clock->nowMs()));
    ProgressStats stats = controller().stats();
    stats.distractionsBlocked = most;
    stats.totalChallengesSolved = most;
    stats.blockedByDay.insert(today, most);
    stats.blockedAppsByDay[today].add(u"Steam"_s, most);
    awaitOrFail(StorageService::instance().saveStats(stats));
    VorezSession stored;
    stored.id = u"sess_5"_s;
    stored.startedAt = clock->nowMs();
    // The end lies 25 minutes ahead of the test clock, so the next init() resumes this session
    // instead of completing it.
    stored.expiresAt = stored.startedAt + 25 * 60'000;
    stored.durationMinutes = 25;
    stored.blockedPackageNames = {u"steam.exe"_s};
    stored.distractionsBlockedCount = most;
    stored.challengesSolved = most;
    stored.status = SessionStatus::active;
    awaitOrFail(StorageService::instance().saveActiveSession(stored));
    // The running controller holds its own totals, so it is disposed and dropped; the new one then
    // has to read the stored figures.
    controller().dispose();
    VorezController::resetForTests();
    awaitOrFail(controller().init());
    drain();
    ASSERT_TRUE(controller().activeSession().has_value());

    // One attempt and one quiz touch all the counters set above. Adding 1 to the largest int would
    // be signed overflow, which is undefined in C++, so each must stay where it is.
    awaitOrFail(controller().recordBlockedAttempt(u"Steam"_s, u"steam.exe"_s));
    awaitOrFail(controller().recordQuizResult(10));
    EXPECT_EQ(controller().stats().distractionsBlocked, most);
    EXPECT_EQ(controller().stats().totalChallengesSolved, most);
    EXPECT_EQ(controller().stats().blockedByDay.value(today), most);
    EXPECT_EQ(controller().stats().blockedAppsByDay.value(today).value(u"Steam"_s), most);
    EXPECT_EQ(controller().activeSession()->distractionsBlockedCount, most);
    EXPECT_EQ(controller().activeSession()->challengesSolved, most);
    EXPECT_EQ(StorageService::instance().getStats().distractionsBlocked, most);
}

TEST_F(EventsAndRoutes, RoutesNotifyOnceAndClear)
{
    int changes = 0;
    QObject::connect(
        &controller().deepLinkRoute(), &ValueNotifierBase::changed, &controller(), [&changes] { ++changes; });
    awaitOrFail(DesktopBlockingChannel::instance().playBrainGame());
    settle();
    EXPECT_EQ(controller().deepLinkRoute().value(), u"brain_training"_s);
    // The route already has this value, so setting it again must not notify and the count stays at
    // 1. Clearing it below is a real change and makes 2.
    Q_EMIT NativePlatformService::instance().deepLink(u"brain_training"_s);
    settle();
    EXPECT_EQ(changes, 1);

    controller().clearDeepLinkRoute();
    EXPECT_FALSE(controller().deepLinkRoute().value().has_value());
    EXPECT_EQ(changes, 2);
}

TEST_F(EventsAndRoutes, EmergencyPassIsStoredGrantedAndReported)
{
    awaitOrFail(controller().grantEmergencyUnblockPass(u"steam.exe"_s));
    // The test clock stands still unless it is advanced, so the time taken after the call can be
    // compared exactly: the pass ends 300 seconds, or 5 minutes, from now.
    const QDateTime until = Clock::now().addSecs(300);
    EXPECT_EQ(controller().emergencyPassUntil(), until);
    // The expiry must be in the store as well as in the controller, so that it does not depend on
    // this controller object.
    EXPECT_EQ(StorageService::instance().getEmergencyPassExpiry(), until);
    const QList<BackendRequest> rewards = backend->requestsTo(u"/api/interceptions/reward"_s);
    ASSERT_EQ(rewards.size(), 1);
    EXPECT_EQ(rewards.first().json().value("rewardType", ""), "emergency_pass");
    EXPECT_EQ(rewards.first().json().value("rewardUnit", 0), 1);
}

} // namespace
