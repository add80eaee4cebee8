/*
 * Keeps the app's saved state as one JSON object and gives typed access to the values under its
 * keys. On init the object is filled from the settings store or, when that holds no text, from a
 * legacy file; until then getters see only what was set in this run. Setters end in put or remove,
 * which change the object first and then write all of it through persist. Getters read memory
 * alone and answer a missing key with an empty result or a default.
 */
#include "services/storage_service.h"

#include "app_paths.h"
#include "clock.h"
#include "debug_log.h"
#include "models/day_key.h"
#include "models/instant_text.h"
#include "models/record_format_error.h"
#include "models/record_json.h"
#include "services/legacy_store_file.h"
#include "storage/settings_store.h"

#include <memory>

namespace {

// Holding the service by pointer, not as a plain static object, lets resetForTests destroy it and
// the next instance() call build a new one.
std::unique_ptr<StorageService> &storageHolder()
{
    static std::unique_ptr<StorageService> service;
    return service;
}

// Ends with a space so that a message can follow directly, as in "progress_stats" holds text that
// is not valid JSON.
QString describe(std::string_view key)
{
    return QStringLiteral("\"") + QString::fromLatin1(key.data(), qsizetype(key.size())) + QStringLiteral("\" ");
}

} // namespace

StorageService &StorageService::instance()
{
    auto &service = storageHolder();
    // The constructor is private and out of reach of std::make_unique, hence the plain new.
    if (!service)
        service.reset(new StorageService);
    return *service;
}

void StorageService::resetForTests()
{
    storageHolder().reset();
}

// ---- loading and writing

namespace {

// Adds the entries of a decoded document; the error text when it is not a JSON object.
QString adopt(Json &document, const std::optional<Json> &decoded)
{
    if (!decoded)
        return QStringLiteral("the stored text is not valid JSON");
    if (!decoded->is_object())
        return QStringLiteral("the stored document is not a JSON object");
    // Merges instead of replacing: a key already in memory stays unless the decoded document has
    // it too, in which case the decoded value wins. Both checks come before this loop, so a
    // rejected document leaves the memory untouched.
    for (const auto &[key, value] : decoded->items())
        document[key] = value;
    return {};
}

} // namespace

QCoro::Task<void> StorageService::init()
{
    if (m_initialised)
        co_return;
    // Set before loading: a failed load is not retried, and a second caller does not load twice.
    m_initialised = true;
    // From here on persist has somewhere to write; before this assignment it returns without doing
    // anything.
    m_store = &SettingsStore::instance();
    const QString stored = m_store->getString(storeKey).value_or(QString());
    // Any stored text, readable or not, rules out the legacy import below.
    if (!stored.isEmpty()) {
        if (const QString error = adopt(m_document, json::parse(stored)); !error.isEmpty())
            debugLog(QStringLiteral("StorageService init error: ") + error);
        co_return;
    }
    // Writing the imported entries at once means that the next start finds stored text and no
    // longer needs the legacy file.
    if (importLegacyFile())
        co_await persist();
}

bool StorageService::importLegacyFile()
{
    const LegacyStoreFile::Result result
        = LegacyStoreFile::read(AppPaths::tempDir() + u'/' + LegacyStoreFile::fileName);
    if (const auto *ignored = std::get_if<LegacyStoreFile::Ignored>(&result)) {
        debugLog(QStringLiteral("StorageService legacy file ignored: ") + ignored->reason);
        return false;
    }
    if (const auto *failed = std::get_if<LegacyStoreFile::Failed>(&result)) {
        debugLog(QStringLiteral("StorageService init error: ") + failed->error);
        return false;
    }
    const auto *bytes = std::get_if<QByteArray>(&result);
    // An outcome that is neither ignored nor failed but carries no bytes, or an empty file, ends
    // quietly without a log line.
    if (!bytes || bytes->isEmpty())
        return false;
    if (const QString error = adopt(m_document, json::parse(*bytes)); !error.isEmpty()) {
        debugLog(QStringLiteral("StorageService init error: ") + error);
        return false;
    }
    return true;
}

QCoro::Task<void> StorageService::persist()
{
    // Before init has run there is no store, so a change stays in memory and nothing is written.
    if (!m_store)
        co_return;
    // The write carries the document as it is now; a later write carries later changes.
    QCoro::Task<bool> write = m_store->setString(storeKey, json::dump(m_document));
    // Members are not touched after the wait: the service may be gone in tests.
    if (!co_await write)
        debugLog(QStringLiteral("StorageService persist error: the settings file could not be written"));
}

QCoro::Task<void> StorageService::clearAll()
{
    // Memory is emptied before the wait, so getters called while the store is still clearing
    // already find nothing.
    m_document = Json::object();
    // The fallback lets clearing work before init. It does not set m_store, so later changes still
    // go unwritten until init runs.
    SettingsStore &store = m_store ? *m_store : SettingsStore::instance();
    QCoro::Task<bool> clearing = store.clear();
    if (!co_await clearing)
        debugLog(QStringLiteral("StorageService clearAll error: the settings file could not be written"));
}

// A plain function, not a coroutine: the key is only a view, and it is used up before anything can
// suspend. The new value is in memory by the time the task is returned, so getters see it even if
// the caller has not awaited the write.
QCoro::Task<void> StorageService::put(std::string_view key, Json value)
{
    m_document[std::string(key)] = std::move(value);
    return persist();
}

QCoro::Task<void> StorageService::remove(std::string_view key)
{
    // Erasing an absent key changes nothing, yet the document is still written.
    m_document.erase(std::string(key));
    return persist();
}

// ---- shared readers

const Json *StorageService::value(std::string_view key) const
{
    // The pointer leads into m_document, so it must not be kept across a setter or clearAll.
    return record::present(m_document, key);
}

// Accepts a record in two forms: a stored object {"a":1} is returned as it is, and a stored string
// containing that same text is parsed into the same object. Text that does not parse throws
// RecordFormatError, which each getter calling this must catch.
std::optional<Json> StorageService::decodedValue(std::string_view key) const
{
    const Json *raw = value(key);
    if (!raw)
        return std::nullopt;
    if (!raw->is_string())
        return *raw;
    std::optional<Json> decoded = json::parse(json::qstr(raw->get<std::string>()));
    if (!decoded)
        throw RecordFormatError(describe(key) + QStringLiteral("holds text that is not valid JSON"));
    return decoded;
}

// A missing value or one that is not a list reads as an empty list, and entries that are not
// objects are left out without a log line.
QList<Json> StorageService::objectList(std::string_view key) const
{
    QList<Json> objects;
    const Json *list = value(key);
    if (!list || !list->is_array())
        return objects;
    for (const Json &entry : *list) {
        if (entry.is_object())
            objects.append(entry);
    }
    return objects;
}

// Returns a copy, so edits by the caller do not reach the document until they are saved.
Json StorageService::objectCopy(std::string_view key) const
{
    const Json *object = value(key);
    return object && object->is_object() ? *object : Json::object();
}

std::optional<QString> StorageService::text(std::string_view key) const
{
    const Json *raw = value(key);
    return raw ? json::asString(*raw) : std::nullopt;
}

std::optional<QDateTime> StorageService::instant(std::string_view key) const
{
    const std::optional<QString> stored = text(key);
    return stored ? parseInstantText(*stored) : std::nullopt;
}

// A missing mark is an empty optional and equals no day key. An older mark needs no cleaning up,
// because it stops matching as soon as the date moves on.
bool StorageService::isTodaysMark(std::string_view key) const
{
    return text(key) == dayKey(Clock::today());
}

namespace {

// Reads every entry of a stored list; an entry that cannot be read is dropped with one log line,
// so a later save does not lose the others.
template <typename T> QList<T> readRecordList(const Json *list, const QString &logPrefix)
{
    QList<T> records;
    if (!list)
        return records;
    if (!list->is_array()) {
        debugLog(logPrefix + QStringLiteral("the stored value is not a list"));
        return records;
    }
    for (const Json &entry : *list) {
        // The try sits inside the loop so that one bad entry costs only itself. Only
        // RecordFormatError is handled; another exception from fromJson would end the whole read.
        try {
            records.append(T::fromJson(entry));
        } catch (const RecordFormatError &error) {
            debugLog(logPrefix + error.message());
        }
    }
    return records;
}

Json jsonArray(const QList<Json> &values)
{
    // Starts from an explicit array because a default Json is null: an empty list must be stored
    // as [] to pass the is_array checks on reading. The same holds for recordList.
    Json out = Json::array();
    for (const Json &entry : values)
        out.push_back(entry);
    return out;
}

template <typename T> Json recordList(const QList<T> &records)
{
    Json out = Json::array();
    for (const T &entry : records)
        out.push_back(entry.toJson());
    return out;
}

} // namespace

// ---- the keys

QCoro::Task<void> StorageService::saveActiveSession(const VorezSession &session)
{
    return put("active_vorez_session", session.toJson());
}

QCoro::Task<void> StorageService::clearActiveSession()
{
    return remove("active_vorez_session");
}

// An unreadable session counts as no session. It stays in the document until a new one is saved or
// clearActiveSession removes it.
std::optional<VorezSession> StorageService::getActiveSession() const
{
    try {
        const std::optional<Json> stored = decodedValue("active_vorez_session");
        if (!stored)
            return std::nullopt;
        return VorezSession::fromJson(*stored);
    } catch (const RecordFormatError &error) {
        debugLog(QStringLiteral("Error decoding active session: ") + error.message());
        return std::nullopt;
    }
}

QCoro::Task<void> StorageService::saveStats(const ProgressStats &stats)
{
    return put("progress_stats", stats.toJson());
}

ProgressStats StorageService::getStats() const
{
    try {
        const std::optional<Json> stored = decodedValue("progress_stats");
        // No record and an unreadable one both give default statistics; unlike for the active
        // session, the unreadable case is not logged.
        return stored ? ProgressStats::fromJson(*stored) : ProgressStats();
    } catch (const RecordFormatError &) {
        return ProgressStats();
    }
}

QCoro::Task<void> StorageService::saveApps(const QList<AppInfo> &apps)
{
    return put("blocked_apps_list", recordList(apps));
}

QList<AppInfo> StorageService::getApps() const
{
    const QList<AppInfo> apps
        = readRecordList<AppInfo>(value("blocked_apps_list"), QStringLiteral("StorageService getApps error: "));
    // The defaults replace any empty result, whether the key is missing, no entry could be read or
    // an empty list was saved. An empty selection therefore does not survive a save and a read.
    return apps.isEmpty() ? AppInfo::defaultApps() : apps;
}

QCoro::Task<void> StorageService::markAppSelectionReset()
{
    return put("apps_selection_reset_v2", true);
}

bool StorageService::needsAppSelectionReset() const
{
    const Json *mark = value("apps_selection_reset_v2");
    // Only a stored true counts as done; a missing mark, false or a value of another type still
    // asks for the reset.
    return !(mark && mark->is_boolean() && mark->get<bool>());
}

QCoro::Task<void> StorageService::saveRules(const QList<BlockingRule> &rules)
{
    return put("blocking_rules_list", recordList(rules));
}

QList<BlockingRule> StorageService::getRules() const
{
    return readRecordList<BlockingRule>(
        value("blocking_rules_list"), QStringLiteral("StorageService getRules error: "));
}

QCoro::Task<void> StorageService::saveUsageData(const QMap<QString, int> &minutesByPackage)
{
    Json usage = Json::object();
    for (auto it = minutesByPackage.cbegin(); it != minutesByPackage.cend(); ++it)
        usage[json::str(it.key())] = it.value();
    return put("app_usage_today", std::move(usage));
}

QMap<QString, int> StorageService::getUsageData() const
{
    QMap<QString, int> usage;
    const Json *stored = value("app_usage_today");
    if (!stored || !stored->is_object())
        return usage;
    for (const auto &[package, minutes] : stored->items()) {
        const std::optional<qint64> whole = json::asInt(minutes);
        // One value that is not a whole number discards the entire map, including the entries
        // already read, unlike the record lists, where only the bad entry is dropped.
        if (!whole)
            return {};
        usage.insert(json::qstr(package), record::saturatedInt(*whole));
    }
    return usage;
}

QCoro::Task<void> StorageService::saveLastUsageResetDate(const QDateTime &when)
{
    return put("app_usage_reset_date", json::str(toInstantText(when)));
}

std::optional<QDateTime> StorageService::getLastUsageResetDate() const
{
    return instant("app_usage_reset_date");
}

// Schedules and templates are kept as raw JSON whose fields are not checked here; reading them
// back only leaves out entries that are not objects.
QCoro::Task<void> StorageService::saveVorezSchedules(const QList<Json> &schedules)
{
    return put("vorez_schedules_v1", jsonArray(schedules));
}

QList<Json> StorageService::getVorezSchedules() const
{
    return objectList("vorez_schedules_v1");
}

QCoro::Task<void> StorageService::saveUserScheduleTemplates(const QList<Json> &templates)
{
    return put("schedule_templates_v1", jsonArray(templates));
}

QList<Json> StorageService::getUserScheduleTemplates() const
{
    return objectList("schedule_templates_v1");
}

QCoro::Task<void> StorageService::setLastScheduledSessionKey(const QString &key)
{
    return put("last_scheduled_session_key", json::str(key));
}

std::optional<QString> StorageService::getLastScheduledSessionKey() const
{
    return text("last_scheduled_session_key");
}

QCoro::Task<void> StorageService::saveLastSessionSettings(const Json &settings)
{
    return put("last_session_settings", settings);
}

std::optional<Json> StorageService::getLastSessionSettings() const
{
    const Json *settings = value("last_session_settings");
    // Settings of any type but object are reported as absent, so a caller that gets a value can
    // look up members in it directly.
    return settings && settings->is_object() ? std::optional(*settings) : std::nullopt;
}

QCoro::Task<void> StorageService::saveGatedApps(const QList<GatedApp> &apps)
{
    return put("gated_apps_list", recordList(apps));
}

QList<GatedApp> StorageService::getGatedApps() const
{
    QList<GatedApp> apps
        = readRecordList<GatedApp>(value("gated_apps_list"), QStringLiteral("StorageService getGatedApps error: "));
    // Drops entries that could be read but have an empty package name. Only the returned list is
    // filtered; the stored one keeps them until saveGatedApps next replaces it.
    apps.removeIf([](const GatedApp &app) { return app.packageName.isEmpty(); });
    return apps;
}

QCoro::Task<void> StorageService::saveDailyBudget(const DailyBudget &budget)
{
    return put("daily_budget", budget.toJson());
}

DailyBudget StorageService::getDailyBudget() const
{
    const Json *stored = value("daily_budget");
    if (!stored)
        return DailyBudget();
    // The type is checked before fromJson is called, so a list or a string is logged and gives the
    // default budget. JSON text is not decoded here, unlike in getStats, and a missing value gives
    // the default without a log line.
    if (!stored->is_object()) {
        debugLog(QStringLiteral("StorageService getDailyBudget error: the stored value is not an object"));
        return DailyBudget();
    }
    return DailyBudget::fromJson(*stored);
}

QCoro::Task<void> StorageService::savePhoneOnlyAllowed(const QStringList &packages)
{
    return put("phone_only_allowed", json::fromStringList(packages));
}

QStringList StorageService::getPhoneOnlyAllowed() const
{
    return json::readStringList(m_document, "phone_only_allowed");
}

// This class has no setter for the key, so a value can only come from the document that init
// loaded.
std::optional<int> StorageService::getPhoneOnlyMinutes() const
{
    return record::readTruncatedInt(m_document, "phone_only_minutes");
}

QCoro::Task<void> StorageService::saveUserProfile(const Json &profile)
{
    return put("saved_user_profile", profile);
}

std::optional<Json> StorageService::getUserProfile() const
{
    try {
        std::optional<Json> stored = decodedValue("saved_user_profile");
        // The profile may be stored as an object or as JSON text; text that decodes to something
        // else, such as a list or a number, counts as no profile.
        return stored && stored->is_object() ? stored : std::nullopt;
    } catch (const RecordFormatError &) {
        return std::nullopt;
    }
}

QCoro::Task<void> StorageService::saveUserName(const QString &name)
{
    return put("user_display_name", json::str(name));
}

QCoro::Task<void> StorageService::setOnboardingCompleted(bool completed)
{
    return put("onboarding_completed", completed);
}

bool StorageService::isOnboardingCompleted() const
{
    return json::readBool(m_document, "onboarding_completed", false);
}

QCoro::Task<void> StorageService::saveDarkMode(bool enabled)
{
    return put("dark_mode_enabled", enabled);
}

bool StorageService::isDarkMode() const
{
    // The fallback is true, so a store without this key starts in dark mode, while onboarding
    // falls back to not completed.
    return json::readBool(m_document, "dark_mode_enabled", true);
}

// As with the phone-only minutes, the key is only read here, so the fallback applies unless the
// loaded document holds a text for it.
QString StorageService::getLearningTrack() const
{
    return text("selected_learning_track").value_or(QStringLiteral("System Design"));
}

QCoro::Task<void> StorageService::saveCognitiveState(const QList<Json> &history, const Json &levels)
{
    // Set directly in memory so that the single write made by put carries both keys. Two put calls
    // would write twice, and the first write would pair the new history with the old levels.
    m_document["cognitive_history_v1"] = jsonArray(history);
    return put("cognitive_levels_v1", levels);
}

QList<Json> StorageService::getCognitiveHistory() const
{
    return objectList("cognitive_history_v1");
}

Json StorageService::getCognitiveLevels() const
{
    return objectCopy("cognitive_levels_v1");
}

QCoro::Task<void> StorageService::saveLevelProgress(const Json &progressByGame)
{
    return put("level_progress_v1", progressByGame);
}

Json StorageService::getLevelProgress() const
{
    return objectCopy("level_progress_v1");
}

QCoro::Task<void> StorageService::markDailyChallengeDone()
{
    // Stores the day itself and not a flag, which lets the mark lapse at the change of date
    // without a reset.
    return put("daily_challenge_done_date", json::str(dayKey(Clock::today())));
}

bool StorageService::isDailyChallengeDone() const
{
    return isTodaysMark("daily_challenge_done_date");
}

QCoro::Task<void> StorageService::setBonusChallengeUnlocked(bool unlocked)
{
    // Withdrawing the unlock removes the mark, because a day left under the key would count as
    // unlocked if it is today's.
    if (!unlocked)
        return remove("bonus_challenge_unlocked_date");
    return put("bonus_challenge_unlocked_date", json::str(dayKey(Clock::today())));
}

bool StorageService::isBonusChallengeUnlocked() const
{
    return isTodaysMark("bonus_challenge_unlocked_date");
}

QCoro::Task<void> StorageService::saveEmergencyPass(const std::optional<QDateTime> &expiry)
{
    // Both branches are spelled out as Json because the conditional needs one common type.
    return put("rewarded_emergency_expiry", expiry ? Json(json::str(toInstantText(*expiry))) : Json(nullptr));
}

std::optional<QDateTime> StorageService::getEmergencyPassExpiry() const
{
    // Returns the stored instant even when it has passed; the caller has to compare it with the
    // current time.
    return instant("rewarded_emergency_expiry");
}

QCoro::Task<void> StorageService::saveNotesAccountKey(const QString &key)
{
    return put("notes_account_key", json::str(key));
}

std::optional<QString> StorageService::getNotesAccountKey() const
{
    return text("notes_account_key");
}
