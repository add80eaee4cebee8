/*
 * Checks how progress from the back end is combined with what the device knows. The tests script
 * the weekly minutes and the session history, refresh or sign in again, and compare the
 * controller's statistics with the stored ones. They also cover a sign-out that overtakes a
 * running refresh, and a full round trip of ended sessions through the back end.
 */
#include "account_fixture.h"

#include "await.h"
#include "clock.h"
#include "models/vorez_activity_type.h"
#include "models/vorez_mode.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

using AccountProgressTest = AccountFixture;

const QString weeklyPath = QStringLiteral("/api/progress/weekly");
const QString historyPath = QStringLiteral("/api/sessions/history");

Json serverSession(const char *id, const QDateTime &start, int minutes)
{
    // The completion time is derived from the start and the length, so the three fields agree.
    return Json{{"id", id}, {"startedAt", json::str(start.toUTC().toString(Qt::ISODateWithMs))},
        {"completedAt", json::str(start.addSecs(minutes * 60).toUTC().toString(Qt::ISODateWithMs))},
        {"durationMinutes", minutes}, {"isCompleted", true}, {"platform", "windows"}};
}

TEST_F(AccountProgressTest, WeeklyProgressAndServerHistory)
{
    adoptAccount();
    const QDateTime now = Clock::now();
    // Seven days with today last. The weekly figures say 45 and 3, the sessions 30 and 20.
    backend->script("GET", weeklyPath, {.body = Json{{"dailyMinutes", {0, 0, 0, 0, 0, 45, 3}}}});
    backend->script("GET", historyPath,
        {.body = Json{{"sessions", {serverSession("s1", now.addDays(-1), 30), serverSession("s2", now, 20)}}}});
    int notified = 0;
    QObject::connect(&controller(), &ChangeNotifier::changed, [&] { ++notified; });

    awaitOrFail(controller().refreshWeeklyProgress());

    // The result keeps 45 for yesterday and takes 20 for today, so a smaller figure from one
    // source does not lower the other.
    EXPECT_EQ(controller().vorezMinutesLast7Days(), (std::array<int, 7>{0, 0, 0, 0, 0, 45, 20}));
    EXPECT_EQ(controller().todayVorezMinutes(), 20);
    EXPECT_EQ(controller().sessionsCompletedToday(), 1);
    ASSERT_EQ(controller().stats().sessionHistory.size(), 2);
    // The server listed the older session first, but the merged history has the newest at the
    // front.
    EXPECT_EQ(controller().stats().sessionHistory.first().id, QStringLiteral("srv_s2"));
    EXPECT_EQ(StorageService::instance().getStats().sessionHistory.size(), 2);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(controller().displayStreakDays(), 1);
    EXPECT_EQ(controller().bestStreakDays(), 2);
}

TEST_F(AccountProgressTest, ASignOutDuringTheFetchKeepsTheAccountsHistoryOut)
{
    adoptAccount();
    backend->script(
        "GET", historyPath, {.body = Json{{"sessions", {serverSession("s1", Clock::now(), 30)}}}, .delayMs = 300});
    // Started but not awaited: the 300 ms delay keeps the history reply outstanding while the
    // sign-out runs. When the refresh is awaited afterwards, its data belongs to an account that
    // is no longer signed in and must be dropped.
    auto refreshing = controller().refreshWeeklyProgress();
    awaitOrFail(controller().logout());
    awaitOrFail(std::move(refreshing));
    EXPECT_TRUE(controller().stats().sessionHistory.isEmpty());
    EXPECT_EQ(controller().weeklyProgress(), std::nullopt);
    EXPECT_FALSE(storedDocument().contains("progress_stats"));
}

// A session's history row, as the device wrote it when the session ended, reads the same once the
// account signs in again and the row comes from the back end.
TEST_F(AccountProgressTest, AnEndedSessionsRowReadsTheSameAfterANewSignIn)
{
    struct Case
    {
        const char *name;
        // Used only for an emergency exit; a session that runs to its end takes its time from the
        // expiry instead.
        qint64 endedAfterMs;
        bool emergencyExit;
    };
    const Case cases[] = {
        {"left 2 min 58 s in", 2 * 60'000 + 58'000, true},
        {"left 4 min 56 s in", 4 * 60'000 + 56'000, true},
        {"ran to its end", 0, false},
    };
    adoptAccount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        awaitOrFail(controller().startSession(VorezActivityType::deepWork, {}, 5, VorezMode::normal));
        // Without a back-end id the session could not come back from the server after the new
        // sign-in.
        ASSERT_TRUE(controller().activeSession()->backendSessionId);
        awaitOrFail(controller().recordBlockedAttempt(u"Steam"_s, u"steam.exe"_s));
        awaitOrFail(controller().recordBlockedAttempt(u"Steam"_s, u"steam.exe"_s));
        // Three attempts are recorded but two are expected below: one with this action is not
        // counted.
        awaitOrFail(controller().recordBlockedAttempt(u"Steam"_s, u"steam.exe"_s, u"returned_to_vorez"_s));
        if (c.emergencyExit) {
            clock->advance(c.endedAfterMs);
            awaitOrFail(controller().emergencyExitSession());
        } else {
            // Moves the clock exactly to the expiry, and the tick then makes the controller act on
            // it.
            clock->advance(controller().activeSession()->expiresAt - clock->nowMs());
            controller().tickSessionForTests();
        }
        // The end of the session has to reach the back end before the sign-out.
        drain();
        // Copied, because signing out replaces the history it comes from.
        const SessionRecord ended = controller().stats().sessionHistory.first();
        ASSERT_EQ(ended.blockedAttempts, 2);

        awaitOrFail(controller().logout());
        adoptAccount();
        const QList<SessionRecord> &history = controller().stats().sessionHistory;
        // The row is looked up by its start, within a second, as a row taken from the back end has
        // a different id.
        const auto row = std::find_if(history.begin(), history.end(),
            [&](const SessionRecord &record) { return std::llabs(record.timestamp - ended.timestamp) < 1000; });
        ASSERT_NE(row, history.end());
        EXPECT_EQ(row->durationMinutes, ended.durationMinutes);
        EXPECT_EQ(row->blockedAttempts, ended.blockedAttempts);
        EXPECT_EQ(row->completed, ended.completed);
        // Puts the next session's start well away from this one, so the merge cannot take the two
        // for the same session.
        clock->advance(10 * 60'000);
    }
}

} // namespace
