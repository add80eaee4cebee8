#pragma once

#include "channels/method_call.h"
#include "channels/method_channel.h"
#include "models/app_info.h"
#include "models/blocking_rule.h"
#include "models/daily_budget.h"
#include "models/daily_budget_status.h"
#include "models/day_screen_time.h"
#include "models/essential_apps.h"
#include "models/gate_stats.h"
#include "models/gated_app.h"
#include "services/intercepted_app_event.h"
#include "services/pending_interception.h"
#include "services/schedule_sync_state.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>

// The application's one client of the blocking channel: the in-process desktop engine, or in the
// phone form the platform's native service. No operation fails: each failure is logged in one line
// and the caller gets the operation's neutral value.
class NativePlatformService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NativePlatformService)

public:
    ~NativePlatformService() override;

    static NativePlatformService &instance();
    // Test hook: the next instance() builds a new client for the form in force.
    static void resetForTests();

    QCoro::Task<bool> checkUsagePermission();
    QCoro::Task<bool> checkOverlayPermission();
    QCoro::Task<bool> checkReelCounterEnabled();
    QCoro::Task<bool> checkProtectionReady();
    QCoro::Task<> requestOverlayPermission();
    QCoro::Task<> requestUsagePermission();

    QCoro::Task<> syncBlockedSession(QStringList packages, qint64 expiresAt, bool isSessionActive, bool isStrict,
        bool blockAll, QHash<QString, qint64> appEarlyEndMs);
    QCoro::Task<> clearNativeSession(bool includeRules = false);
    QCoro::Task<> setBlockingRules(QList<Json> rules);
    QCoro::Task<> setDailyBudget(DailyBudget budget);
    QCoro::Task<> setGateApps(QList<GatedApp> apps);

    QCoro::Task<GateStats> getGateStats();
    QCoro::Task<DailyBudgetStatus> getDailyBudgetStatus();
    QCoro::Task<QMap<QString, int>> getTodayUsageMinutes(QStringList packages);
    QCoro::Task<std::optional<qint64>> getSessionRemainingMs();
    QCoro::Task<QList<DayScreenTime>> getDailyScreenTimeHistory();
    QCoro::Task<QList<AppInfo>> getInstalledApps();
    QCoro::Task<QMap<QString, QByteArray>> getAppIcons(QStringList packages);

    QCoro::Task<bool> grantGateUnlock(QString packageName);
    QCoro::Task<bool> grantEmergencyPass(QString packageName, QDateTime until);
    QCoro::Task<std::optional<QStringList>> setPhoneOnlyAllowed(QStringList packages);
    QCoro::Task<> scheduleVorezAlarms(QList<Json> entries);
    QCoro::Task<> updateWidgetData(int streakDays, int todayMinutes, int totalMinutes, int distractionsBlocked,
        bool isSessionActive, qint64 expiresAt, int durationMinutes, QString sessionMode);
    QCoro::Task<std::optional<PendingInterception>> takePendingInterception();
    QCoro::Task<std::optional<ScheduleSyncState>> getScheduleSyncState();
    QCoro::Task<QMap<QString, QMap<QString, int>>> getReelCounts();
    QCoro::Task<EssentialApps> getEssentialApps();

Q_SIGNALS:
    // The two broadcast streams; events are delivered on a later turn of the event loop.
    void appIntercepted(const InterceptedAppEvent &event);
    void deepLink(const QString &route);

private:
    // How a failure is written: U (missing answerer apart), E, or the permission checks' own form.
    enum class LogForm { unavailable, error, notGranted };

    NativePlatformService();

    QCoro::Task<MethodResult> call(QString method, EncodableValue arguments);
    // The success value; none after logging a failure.
    QCoro::Task<std::optional<EncodableValue>> request(
        QString method, EncodableValue arguments, LogForm form, QString name = {});
    QCoro::Task<bool> permission(QString method);
    void logFailure(LogForm form, const QString &name, const QString &error, bool missingAnswerer = false) const;
    void handleNativeMethodCall(const MethodCall &call);

    std::optional<MethodChannel> m_channel; // the phone form's channel; none on the desktop
};
