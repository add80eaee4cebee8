#pragma once

#include "json.h"
#include "models/app_info.h"
#include "models/blocking_rule.h"
#include "models/daily_budget.h"
#include "models/gated_app.h"
#include "models/progress_stats.h"
#include "models/vorez_session.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class SettingsStore;

// The local store: one JSON document held in memory and written whole, as text under
// "kestrova_store_v1" in the settings store, after every change. Setters change memory at once
// and complete when the document has been handed to the settings store; getters read memory.
class StorageService final
{
    Q_DISABLE_COPY_MOVE(StorageService)

public:
    static inline const QString storeKey = QStringLiteral("kestrova_store_v1");

    static StorageService &instance();
    // Test hook: forget the instance (after its writes are awaited); the next use starts empty.
    static void resetForTests();

    // Loads the document once per process, also when that fails.
    QCoro::Task<void> init();
    // Empties the document and the whole settings store, every subsystem's keys included.
    QCoro::Task<void> clearAll();

    QCoro::Task<void> saveActiveSession(const VorezSession &session);
    QCoro::Task<void> clearActiveSession();
    std::optional<VorezSession> getActiveSession() const;

    QCoro::Task<void> saveStats(const ProgressStats &stats);
    ProgressStats getStats() const;

    QCoro::Task<void> saveApps(const QList<AppInfo> &apps);
    QList<AppInfo> getApps() const;
    QCoro::Task<void> markAppSelectionReset();
    bool needsAppSelectionReset() const;

    QCoro::Task<void> saveRules(const QList<BlockingRule> &rules);
    QList<BlockingRule> getRules() const;
    QCoro::Task<void> saveUsageData(const QMap<QString, int> &minutesByPackage);
    QMap<QString, int> getUsageData() const;
    QCoro::Task<void> saveLastUsageResetDate(const QDateTime &when);
    std::optional<QDateTime> getLastUsageResetDate() const;

    QCoro::Task<void> saveVorezSchedules(const QList<Json> &schedules);
    QList<Json> getVorezSchedules() const;
    QCoro::Task<void> saveUserScheduleTemplates(const QList<Json> &templates);
    QList<Json> getUserScheduleTemplates() const;
    QCoro::Task<void> setLastScheduledSessionKey(const QString &key);
    std::optional<QString> getLastScheduledSessionKey() const;

    QCoro::Task<void> saveLastSessionSettings(const Json &settings);
    std::optional<Json> getLastSessionSettings() const;

    QCoro::Task<void> saveGatedApps(const QList<GatedApp> &apps);
    QList<GatedApp> getGatedApps() const;
    QCoro::Task<void> saveDailyBudget(const DailyBudget &budget);
    DailyBudget getDailyBudget() const;

    QCoro::Task<void> savePhoneOnlyAllowed(const QStringList &packages);
    QStringList getPhoneOnlyAllowed() const;
    std::optional<int> getPhoneOnlyMinutes() const;

    QCoro::Task<void> saveUserProfile(const Json &profile);
    std::optional<Json> getUserProfile() const;
    QCoro::Task<void> saveUserName(const QString &name);
    QCoro::Task<void> setOnboardingCompleted(bool completed);
    bool isOnboardingCompleted() const;
    QCoro::Task<void> saveDarkMode(bool enabled);
    bool isDarkMode() const;
    QString getLearningTrack() const;

    // Both keys, then one write.
    QCoro::Task<void> saveCognitiveState(const QList<Json> &history, const Json &levels);
    QList<Json> getCognitiveHistory() const;
    Json getCognitiveLevels() const;
    QCoro::Task<void> saveLevelProgress(const Json &progressByGame);
    Json getLevelProgress() const;

    // Day marks count only on the local date on which they were set.
    QCoro::Task<void> markDailyChallengeDone();
    bool isDailyChallengeDone() const;
    QCoro::Task<void> setBonusChallengeUnlocked(bool unlocked);
    bool isBonusChallengeUnlocked() const;

    // No instant stores null under the key.
    QCoro::Task<void> saveEmergencyPass(const std::optional<QDateTime> &expiry);
    std::optional<QDateTime> getEmergencyPassExpiry() const;

    QCoro::Task<void> saveNotesAccountKey(const QString &key);
    std::optional<QString> getNotesAccountKey() const;

private:
    StorageService() = default;

    QCoro::Task<void> put(std::string_view key, Json value);
    QCoro::Task<void> remove(std::string_view key);
    QCoro::Task<void> persist();
    bool importLegacyFile(); // true when the legacy file was read into the document
    const Json *value(std::string_view key) const;
    // The value under key, decoded first when it is JSON text.
    std::optional<Json> decodedValue(std::string_view key) const;
    QList<Json> objectList(std::string_view key) const;
    Json objectCopy(std::string_view key) const;
    std::optional<QString> text(std::string_view key) const;
    std::optional<QDateTime> instant(std::string_view key) const;
    bool isTodaysMark(std::string_view key) const;

    Json m_document = Json::object();
    SettingsStore *m_store = nullptr;
    bool m_initialised = false;
};
