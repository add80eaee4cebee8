/*
 * Answers questions about today, the last seven days and streaks, and brings the server's week and
 * session history into the answers. The getters derive their figures from the held state at each
 * call and cache nothing, so a merge shows in the next call. refreshWeeklyProgress fetches the
 * week first and then runs mergeServerSessions, and both drop a reply that belongs to another
 * account.
 */
#include "clock.h"
#include "debug_log.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "state/progress_statistics.h"
#include "state/session_history_merge.h"
#include "state/vorez_controller.h"

#include <exception>
#include <QPointer>

int VorezController::todayVorezMinutes() const
{
    return progress_statistics::minutesToday(m_stats.sessionHistory, Clock::today());
}

int VorezController::sessionsCompletedToday() const
{
    return progress_statistics::sessionsToday(m_stats.sessionHistory, Clock::today());
}

std::array<int, 7> VorezController::vorezMinutesLast7Days() const
{
    // The server's week goes in beside the local history; it may be absent until
    // refreshWeeklyProgress has received a reply.
    return progress_statistics::minutesLast7Days(m_stats.sessionHistory, Clock::today(), m_weeklyProgress);
}

QSet<QDate> VorezController::activeDays() const
{
    return progress_statistics::activeDays(m_stats, m_cognitiveEngine.history());
}

bool VorezController::activeToday() const
{
    return activeDays().contains(Clock::today());
}

int VorezController::displayStreakDays() const
{
    return progress_statistics::displayStreakDays(m_stats.streakDays, activeToday());
}

int VorezController::bestStreakDays() const
{
    // One call builds the set of active days twice: here, and again through displayStreakDays and
    // activeToday.
    return progress_statistics::bestStreakDays(activeDays(), displayStreakDays());
}

std::array<bool, 7> VorezController::weekActivity() const
{
    return progress_statistics::weekActivity(activeDays(), Clock::today());
}

int VorezController::blockedTodayCount() const
{
    return m_stats.blockedOn(Clock::now());
}

std::optional<std::pair<QString, int>> VorezController::topDistractionToday() const
{
    return m_stats.topDistractionOn(Clock::now());
}

QCoro::Task<void> VorezController::refreshWeeklyProgress()
{
    const QPointer<VorezController> self(this);
    try {
        const std::optional<QString> account = signedInAccount();
        auto asking = api().getWeeklyProgress();
        const std::optional<Json> reply = co_await asking;
        // Another account's week must not show after a sign-out or a change of account.
        if (!self || signedInAccount() != account)
            co_return;
        // Without a reply the week already held stays in place, and the session merge below still
        // runs.
        if (reply) {
            m_weeklyProgress = reply;
            notifyListeners();
        }
        // Awaited inside the try, so a failure while fetching or storing sessions ends in the log
        // as well and does not reach the caller.
        auto merging = mergeServerSessions();
        co_await merging;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Weekly progress sync error: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> VorezController::mergeServerSessions()
{
    const QPointer<VorezController> self(this);
    const std::optional<QString> account = signedInAccount();
    auto fetching = api().getSessionHistory();
    const QList<Json> sessions = co_await fetching;
    if (!self || sessions.isEmpty() || signedInAccount() != account)
        co_return;
    // The merge edits the history in place. A false result ends the call here, without a store
    // write or a notification.
    if (!mergeServerSessionsInto(m_stats.sessionHistory, sessions))
        co_return;
    auto storing = storage().saveStats(m_stats);
    co_await storing;
    if (self)
        notifyListeners();
}
