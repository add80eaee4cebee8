/*
 * Turns what the platform reports about intercepted apps into statistics, back-end logs and
 * one-time events for the interface. deliverPendingInterception fetches a waiting interception and
 * splits it into a log entry, an event or a route; recordBlockedAttempt does the counting and
 * logging. The events are observable values that stay set until their clear method empties them.
 * The emergency pass is kept in memory, in storage and on the native side with one common end
 * time.
 */
#include "clock.h"
#include "debug_log.h"
#include "models/saturating.h"
#include "services/api_service.h"
#include "services/native_platform_service.h"
#include "services/storage_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"

#include <QPointer>

namespace {

constexpr int emergencyPassSeconds = 300;

} // namespace

QCoro::Task<void> VorezController::recordBlockedAttempt(QString name, QString package, QString actionTaken)
{
    QPointer<VorezController> self(this);
    // Only this action raises the counters. Others, such as "intercepted" from
    // deliverPendingInterception, are just logged to the back end.
    if (actionTaken == u"interception_shown") {
        if (m_activeSession) {
            m_activeSession->distractionsBlockedCount = saturating::add(m_activeSession->distractionsBlockedCount, 1);
            auto storingSession = storage().saveActiveSession(*m_activeSession);
            co_await storingSession;
            if (!self)
                co_return;
        }
        m_stats.distractionsBlocked = saturating::add(m_stats.distractionsBlocked, 1);
        m_stats.recordBlockedAttempt(name);
        auto storingStats = storage().saveStats(m_stats);
        co_await storingStats;
        if (!self)
            co_return;
    }
    try {
        // Read after the waits above, since the session may have ended meanwhile; the log then
        // carries no session id.
        const std::optional<QString> sessionId = m_activeSession ? m_activeSession->backendSessionId : std::nullopt;
        auto logging = api().logInterception(actionTaken, name, package, sessionId);
        co_await logging;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error logging interception to PostgreSQL: ") + QString::fromUtf8(error.what()));
    }
    if (self)
        notifyListeners();
}

void VorezController::clearInterceptedEvent()
{
    m_interceptedEvent.setValue(std::nullopt);
}

void VorezController::clearSessionCompletedEvent()
{
    m_completedSession.setValue(std::nullopt);
}

void VorezController::clearDeepLinkRoute()
{
    m_deepLinkRoute.setValue(std::nullopt);
}

void VorezController::clearStreakMilestone()
{
    m_streakMilestone.setValue(std::nullopt);
}

QCoro::Task<void> VorezController::deliverPendingInterception()
{
    QPointer<VorezController> self(this);
    auto taking = native().takePendingInterception();
    const std::optional<PendingInterception> pending = co_await taking;
    if (!self || !pending)
        co_return;
    const QString package = pending->packageName.value_or(QString());
    const QString route = pending->navigateTo.value_or(QString());
    const bool hasRoute = !route.isEmpty();
    if (route == u"gate_puzzle") {
        // The package travels inside the route, as in "gate_puzzle:com.example.app". This case
        // logs nothing and sets no interception event.
        if (!package.isEmpty())
            m_deepLinkRoute.setValue(QStringLiteral("gate_puzzle:") + package);
        co_return;
    }
    if (!package.isEmpty()) {
        const QString appName = pending->appName.value_or(QString());
        const QString name = appName.isEmpty() ? package : appName;
        // With a package and the route "home" the action is "navigated_home" and only the route is
        // published; without a route it is "intercepted" and m_interceptedEvent is set. A route
        // without a package skips the log.
        const QString action = hasRoute ? QStringLiteral("navigated_") + route : QStringLiteral("intercepted");
        guarded(recordBlockedAttempt(name, package, action), QStringLiteral("[VorezController] "));
        if (!hasRoute)
            m_interceptedEvent.setValue(InterceptedAppEvent{name, package});
    }
    if (hasRoute)
        m_deepLinkRoute.setValue(route);
}

QCoro::Task<void> VorezController::grantEmergencyUnblockPass(QString package)
{
    QPointer<VorezController> self(this);
    // Computed once, so the three holders agree: a pass granted at 12:00:00 ends at 12:05:00
    // however long the storing takes.
    const QDateTime until = Clock::now().addSecs(emergencyPassSeconds);
    m_emergencyPassUntil = until;
    auto storing = storage().saveEmergencyPass(until);
    co_await storing;
    auto granting = native().grantEmergencyPass(package, until);
    co_await granting;
    if (!self)
        co_return;
    try {
        auto logging = api().logAdReward(QStringLiteral("emergency_pass"), 1);
        co_await logging;
    } catch (const std::exception &error) {
        // The pass is already granted by now; a failed reward log does not take it back.
        debugLog(QStringLiteral("Error logging emergency pass reward: ") + QString::fromUtf8(error.what()));
    }
    if (self)
        notifyListeners();
}
