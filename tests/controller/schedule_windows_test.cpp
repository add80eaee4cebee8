/*
 * Tests how schedule windows become sessions as the clock is moved by hand. A check gathers the
 * windows open at that moment, then starts one session for them or widens the one already running.
 * Sessions end at the window's end, while their length and credit count whole minutes. A test sets
 * the time before it adds schedules and checks, and the session clock advances only through
 * explicit ticks. Session starts are counted from the requests the back end received.
 */
#include "await.h"
#include "controller_fixture.h"
#include "services/storage_service.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 minuteMs = 60'000;

class ScheduleWindows : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        signIn();
        awaitOrFail(controller().init());
        drain();
    }
    static VorezSchedule scheduleOf(const QString &id, QTime start, QTime end, QStringList packages)
    {
        VorezSchedule schedule;
        schedule.id = id;
        schedule.name = id;
        schedule.start = start;
        schedule.end = end;
        // Daily repeat makes the window apply whatever weekday the fixture's date falls on.
        schedule.repeat = ScheduleRepeat::daily;
        schedule.useDistractionList = false;
        schedule.blockedPackages = std::move(packages);
        schedule.mode = VorezMode::normal;
        return schedule;
    }
    void add(const VorezSchedule &schedule) { awaitOrFail(controller().scheduleService().add(schedule)); }
    void check()
    {
        controller().scheduleService().checkNow();
        // Lets the session start and its request, set off by the check, finish before a test looks
        // at them.
        drain();
    }
    // Uses the same date as msAt, so a session's end can be compared with a window's end to the
    // millisecond.
    void at(QTime time) { clock->set(QDateTime(defaultStart().date(), time)); }
    static qint64 msAt(QTime time) { return QDateTime(defaultStart().date(), time).toMSecsSinceEpoch(); }
    int sessionStarts() const { return int(backend->requestsTo(u"/api/sessions/start"_s).size()); }
};

TEST_F(ScheduleWindows, TwoWindowsInOneCheckStartOneSession)
{
    at(QTime(9, 20));
    add(scheduleOf(u"first"_s, QTime(9, 0), QTime(10, 0), {u"x.exe"_s}));
    add(scheduleOf(u"second"_s, QTime(9, 10), QTime(10, 30), {u"y.exe"_s}));
    check();

    EXPECT_EQ(sessionStarts(), 1);
    ASSERT_TRUE(controller().activeSession().has_value());
    // At 9:20 both windows are open. The session takes the later end, 10:30, which leaves 70
    // minutes, and joins both package lists.
    EXPECT_EQ(controller().activeSession()->expiresAt, msAt(QTime(10, 30)));
    EXPECT_EQ(controller().activeSession()->blockedPackageNames, (QStringList{u"x.exe"_s, u"y.exe"_s}));
    EXPECT_EQ(controller().activeSession()->durationMinutes, 70);
    ASSERT_TRUE(controller().scheduleStarted().value().has_value());
    EXPECT_EQ(controller().scheduleStarted().value()->second.id, u"first"_s);
    // The key holds the window's own start, 9:00, and not the 9:20 at which the session began, so
    // a later check of this window arrives at the same key.
    EXPECT_EQ(
        StorageService::instance().getLastScheduledSessionKey(), u"first@"_s + QString::number(msAt(QTime(9, 0))));
}

TEST_F(ScheduleWindows, WindowReachedLateStartsTheRestOnceAcrossRestarts)
{
    at(QTime(9, 20));
    add(scheduleOf(u"morning"_s, QTime(9, 0), QTime(10, 0), {u"x.exe"_s}));
    check();
    ASSERT_TRUE(controller().activeSession().has_value());
    EXPECT_EQ(controller().activeSession()->durationMinutes, 40);
    EXPECT_EQ(controller().activeSession()->mode, VorezMode::normal);
    EXPECT_EQ(controller().scheduleStarted().value()->first, QDateTime(defaultStart().date(), QTime(10, 0)));
    const QString id = controller().activeSession()->id;

    controller().dispose();
    // Stands for a restart: the controller is new, but what was stored stays. The clock has not
    // moved and the window is still open, so a second start would show as another request or a new
    // session id.
    VorezController::resetForTests();
    awaitOrFail(controller().init());
    check();
    EXPECT_EQ(sessionStarts(), 1);
    ASSERT_TRUE(controller().activeSession().has_value());
    EXPECT_EQ(controller().activeSession()->id, id);
}

TEST_F(ScheduleWindows, WindowEndingWithinAMinuteStartsNothing)
{
    // Thirty seconds are left, less than one whole minute, so there is no session to credit.
    at(QTime(9, 59, 30));
    add(scheduleOf(u"late"_s, QTime(9, 0), QTime(10, 0), {u"x.exe"_s}));
    check();
    EXPECT_FALSE(controller().activeSession().has_value());
    EXPECT_EQ(sessionStarts(), 0);
}

// Started part-way into a minute, the session still ends with its window; its length and credit
// are the whole minutes that were left.
TEST_F(ScheduleWindows, WindowStartedMidMinuteEndsAtTheWindowsEnd)
{
    at(QTime(4, 5, 58));
    add(scheduleOf(u"short"_s, QTime(4, 5), QTime(4, 10), {u"x.exe"_s}));
    check();
    ASSERT_TRUE(controller().activeSession().has_value());
    EXPECT_EQ(controller().activeSession()->expiresAt, msAt(QTime(4, 10)));
    EXPECT_EQ(controller().activeSession()->durationMinutes, 4);
    EXPECT_EQ(backend->requestsTo(u"/api/sessions/start"_s).last().json().value("durationMinutes", 0), 4);
    // From 4:05:58 to 4:10 is 242 seconds. The countdown keeps the odd two seconds, while the
    // length is rounded down to 4 minutes.
    EXPECT_EQ(controller().remainingSeconds(), 4 * 60 + 2);
    const ProgressStats before = controller().stats();

    // Had the end been worked out as the start plus 4 minutes, the session would be over at
    // 4:09:58; at 4:09:59 it must still have one second to go.
    clock->advance(msAt(QTime(4, 9, 59)) - clock->nowMs());
    controller().tickSessionForTests();
    drain();
    ASSERT_TRUE(controller().activeSession().has_value());
    EXPECT_EQ(controller().remainingSeconds(), 1);

    clock->advance(1000);
    controller().tickSessionForTests();
    drain();
    EXPECT_FALSE(controller().activeSession().has_value());
    ASSERT_TRUE(controller().completedSession().value().has_value());
    EXPECT_EQ(controller().completedSession().value()->durationMinutes, 4);
    ASSERT_FALSE(controller().stats().sessionHistory.isEmpty());
    EXPECT_EQ(controller().stats().sessionHistory.first().durationMinutes, 4);
    EXPECT_EQ(controller().stats().totalVorezMinutes - before.totalVorezMinutes, 4);
    // Two XP a minute plus ten for finishing: 18 for these four minutes.
    EXPECT_EQ(controller().stats().totalXp - before.totalXp, 2 * 4 + 10);
}

TEST_F(ScheduleWindows, WindowDuringASessionExtendsIt)
{
    at(QTime(9, 20));
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"a.exe"_s}, 10, VorezMode::normal));
    // It is now 9:25, the exact minute the window opens, and the session would have ended at 9:30.
    // Its start is kept and only its end moves, to 10:00.
    clock->advance(5 * minuteMs);
    const qint64 startedAt = controller().activeSession()->startedAt;
    add(scheduleOf(u"window"_s, QTime(9, 25), QTime(10, 0), {u"x.exe"_s}));
    check();

    const VorezSession session = *controller().activeSession();
    EXPECT_EQ(session.startedAt, startedAt);
    EXPECT_EQ(session.expiresAt, msAt(QTime(10, 0)));
    EXPECT_EQ(session.blockedPackageNames, (QStringList{u"a.exe"_s, u"x.exe"_s}));
    EXPECT_EQ(session.mode, VorezMode::normal);
    // An extended session is not announced as a scheduled start.
    EXPECT_FALSE(controller().scheduleStarted().value().has_value());
    // The ticks must count towards the new end: 2099 seconds after the first one, then 2098 and
    // 2097.
    for (int i = 0; i < 3; ++i) {
        clock->advance(1000);
        controller().tickSessionForTests();
        EXPECT_EQ(controller().remainingSeconds(), (msAt(QTime(10, 0)) - clock->nowMs()) / 1000);
    }
}

TEST_F(ScheduleWindows, PhoneOnlyWindowMakesTheSessionStrictAndBlockAll)
{
    at(QTime(9, 20));
    awaitOrFail(controller().startSession(VorezActivityType::deepWork, {u"a.exe"_s}, 120, VorezMode::normal));
    // The session runs until 11:20, beyond the window's 10:00. A window can lengthen a session but
    // does not shorten it, so this end must survive.
    const qint64 end = controller().activeSession()->expiresAt;
    clock->advance(5 * minuteMs);
    VorezSchedule phoneOnly = scheduleOf(u"phone"_s, QTime(9, 25), QTime(10, 0), {});
    phoneOnly.phoneOnly = true;
    add(phoneOnly);
    check();

    const VorezSession session = *controller().activeSession();
    EXPECT_TRUE(session.blockAllApps);
    // The stricter mode wins: the session began as normal.
    EXPECT_EQ(session.mode, VorezMode::force);
    EXPECT_EQ(session.expiresAt, end);
    EXPECT_EQ(session.blockedPackageNames.first(), u"a.exe"_s);
}

TEST_F(ScheduleWindows, PackagesComeFromTheChoiceOrTheSchedulesOwnList)
{
    QStringList chosen;
    for (const AppInfo &app : controller().apps()) {
        if (app.isBlocked)
            chosen.append(app.packageName);
    }
    VorezSchedule own = scheduleOf(u"own"_s, QTime(9, 0), QTime(10, 0), {u"x.exe"_s});
    EXPECT_EQ(controller().resolveSchedulePackages(own), QStringList{u"x.exe"_s});
    // With the flag set, the user's chosen apps replace the schedule's own list, even though that
    // list is not empty.
    own.useDistractionList = true;
    EXPECT_EQ(controller().resolveSchedulePackages(own), chosen);
    own.useDistractionList = false;
    // An empty list of its own falls back to the chosen apps although the flag is off, so the
    // schedule does not end up blocking nothing while apps are chosen.
    own.blockedPackages.clear();
    EXPECT_EQ(controller().resolveSchedulePackages(own), chosen);
}

} // namespace
