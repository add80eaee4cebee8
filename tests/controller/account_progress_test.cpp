#include "account_fixture.h"

#include "await.h"
#include "clock.h"
#include "services/storage_service.h"
#include "state/vorez_controller.h"

namespace {

using AccountProgressTest = AccountFixture;

const QString weeklyPath = QStringLiteral("/api/progress/weekly");
const QString historyPath = QStringLiteral("/api/sessions/history");

Json serverSession(const char *id, const QDateTime &start, int minutes)
{
    return Json{{"id", id}, {"startedAt", json::str(start.toUTC().toString(Qt::ISODateWithMs))},
        {"completedAt", json::str(start.addSecs(minutes * 60).toUTC().toString(Qt::ISODateWithMs))},
        {"durationMinutes", minutes}, {"isCompleted", true}, {"platform", "windows"}};
}

TEST_F(AccountProgressTest, WeeklyProgressAndServerHistory)
{
    adoptAccount();
    const QDateTime now = Clock::now();
    backend->script("GET", weeklyPath, {.body = Json{{"dailyMinutes", {0, 0, 0, 0, 0, 45, 3}}}});
    backend->script("GET", historyPath,
        {.body = Json{{"sessions", {serverSession("s1", now.addDays(-1), 30), serverSession("s2", now, 20)}}}});
    int notified = 0;
    QObject::connect(&controller(), &ChangeNotifier::changed, [&] { ++notified; });

    awaitOrFail(controller().refreshWeeklyProgress());

    EXPECT_EQ(controller().vorezMinutesLast7Days(), (std::array<int, 7>{0, 0, 0, 0, 0, 45, 20}));
    EXPECT_EQ(controller().todayVorezMinutes(), 20);
    EXPECT_EQ(controller().sessionsCompletedToday(), 1);
    ASSERT_EQ(controller().stats().sessionHistory.size(), 2);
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
    auto refreshing = controller().refreshWeeklyProgress();
    awaitOrFail(controller().logout());
    awaitOrFail(std::move(refreshing));
    EXPECT_TRUE(controller().stats().sessionHistory.isEmpty());
    EXPECT_EQ(controller().weeklyProgress(), std::nullopt);
    EXPECT_FALSE(storedDocument().contains("progress_stats"));
}

} // namespace
