/*
 * Keeps failed log posts as JSON text in one string list of the settings store and sends them
 * again on request. enqueue adds an entry at the back, flushQueue walks a copy of the list, send
 * turns an entry into the matching ApiService call, and settle removes the entry or raises its
 * attempt count. The stored list is the only record of the queue and is read afresh by each method
 * that needs it; the object itself holds just the flag that keeps two flushes apart. Errors inside
 * enqueue and flushQueue end in the debug log.
 */
#include "services/sync_queue_service.h"

#include "clock.h"
#include "debug_log.h"
#include "models/saturating_sum.h"
#include "services/api_service.h"
#include "storage/settings_store.h"

#include <memory>

namespace {

// Holds the one service in a function-local static, built at first use. instance() fills the slot
// when it is empty, so the call after resetForTests makes a new object, and references taken
// before the reset are dangling.
std::unique_ptr<SyncQueueService> &syncQueueSlot()
{
    static std::unique_ptr<SyncQueueService> instance;
    return instance;
}

QString syncErrorText(const std::exception &error)
{
    return QString::fromStdString(error.what());
}

// Payload readers: missing gives the fallback, a value of the wrong kind throws.
QString text(const Json &payload, const char *key, const QString &fallback = {})
{
    const Json *value = json::member(payload, key);
    if (!value || value->is_null())
        return fallback;
    if (!value->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" is not text");
    return json::qstr(value->get<std::string>());
}

// Checks for a missing or null member itself, because text would turn both into an empty string
// and the caller could not tell them from a text that is really empty.
std::optional<QString> optText(const Json &payload, const char *key)
{
    const Json *value = json::member(payload, key);
    if (!value || value->is_null())
        return std::nullopt;
    return text(payload, key);
}

std::optional<qint64> optWhole(const Json &payload, const char *key)
{
    const Json *value = json::member(payload, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_number())
        throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    // A number with a fraction is cut towards zero, so 12.7 gives 12.
    return value->is_number_float() ? qint64(value->get<double>()) : value->get<qint64>();
}

qint64 whole(const Json &payload, const char *key, qint64 fallback)
{
    return optWhole(payload, key).value_or(fallback);
}

double queueNumber(const Json &payload, const char *key, double fallback)
{
    const Json *value = json::member(payload, key);
    if (!value || value->is_null())
        return fallback;
    if (!value->is_number())
        throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    return value->get<double>();
}

} // namespace

SyncQueueService &SyncQueueService::instance()
{
    if (!syncQueueSlot())
        syncQueueSlot().reset(new SyncQueueService);
    return *syncQueueSlot();
}

void SyncQueueService::resetForTests()
{
    syncQueueSlot().reset();
}

QCoro::Task<void> SyncQueueService::enqueue(QString endpoint, Json payload)
{
    try {
        SettingsStore &settings = SettingsStore::instance();
        QStringList queue = settings.getStringList(queueKey).value_or(QStringList{});
        // The payload is wrapped with its endpoint and a zero attempt count, the fields that
        // flushQueue and settle read back later.
        const Json entry{{"endpoint", json::str(endpoint)}, {"payload", payload},
            {"timestamp", json::str(Clock::now().toString(Qt::ISODateWithMs))}, {"attempts", 0}};
        queue.append(json::dump(entry));
        // New entries go to the back, so the surplus is taken from the front: with 301 entries the
        // single oldest one goes.
        if (queue.size() > maxEntries)
            queue.remove(0, queue.size() - maxEntries);
        auto writing = settings.setStringList(queueKey, queue);
        if (!co_await writing)
            throw std::runtime_error("The settings store could not be written");
        debugLog(QStringLiteral("📥 Enqueued offline sync event: %1 (Queue size: %2)").arg(endpoint).arg(queue.size()));
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error enqueuing sync event: ") + syncErrorText(error));
    }
}

QCoro::Task<void> SyncQueueService::flushQueue(ApiService &api)
{
    // The flag stays set across the awaits below, so a flush started while another is suspended
    // returns at once. Without it both would post the same entries.
    if (m_flushing)
        co_return;
    m_flushing = true;
    bool anySent = false;
    try {
        SettingsStore &settings = SettingsStore::instance();
        // A copy of the list as it stands now. Entries queued while this flush is waiting are not
        // sent by it; they stay stored for a later one.
        const QStringList entries = settings.getStringList(queueKey).value_or(QStringList{});
        if (!entries.isEmpty()) {
            debugLog(QStringLiteral("🔄 Flushing %1 offline sync events...").arg(entries.size()));
            for (const QString &entry : entries) {
                bool sent = false;
                // The inner try keeps a failure to its own entry: sent stays false, settle counts
                // the attempt, and the loop goes on with the next entry.
                try {
                    const std::optional<Json> decoded = json::parse(entry);
                    if (!decoded || !decoded->is_object())
                        throw std::runtime_error("The entry is not a JSON object");
                    const Json *endpoint = json::member(*decoded, "endpoint");
                    const Json *payload = json::member(*decoded, "payload");
                    if (!endpoint || !endpoint->is_string() || !payload || !payload->is_object())
                        throw std::runtime_error("The entry has no endpoint or payload");
                    const QString kind = json::qstr(endpoint->get<std::string>());
                    auto sending = send(api, kind, *payload);
                    sent = co_await sending;
                    // Before the entry leaves the stored queue, so its XP is never out of both.
                    if (sent && kind == QStringLiteral("brain_log"))
                        Q_EMIT xpLogReplayed(
                            saturating::narrowed<int>(json::readOptInt(*payload, "xpEarned").value_or(0)));
                } catch (const std::exception &error) {
                    debugLog(QStringLiteral("Failed to sync item from queue: ") + syncErrorText(error));
                }
                // Settled one by one, so progress is stored after each entry. If the store cannot
                // be written, settle throws to the outer catch, and the entries not yet reached
                // wait for another flush.
                auto settling = settle(settings, entry, sent);
                co_await settling;
                anySent = anySent || sent;
            }
            debugLog(QStringLiteral("✅ Flush complete. Remaining items in queue: %1")
                         .arg(settings.getStringList(queueKey).value_or(QStringList{}).size()));
        }
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("Error flushing sync queue: ") + syncErrorText(error));
    }
    // Reached after a caught error too; otherwise one failed flush would block later ones.
    m_flushing = false;
    if (anySent)
        Q_EMIT replayed();
}

// Adds up xpEarned over the stored brain_log entries. Entries that do not parse or are of another
// kind are passed over, and a log without xpEarned adds 0.
int SyncQueueService::queuedXp() const
{
    saturating::Total<int> total;
    for (const QString &entry : SettingsStore::instance().getStringList(queueKey).value_or(QStringList{})) {
        const std::optional<Json> decoded = json::parse(entry);
        if (!decoded || json::readOptString(*decoded, "endpoint") != QStringLiteral("brain_log"))
            continue;
        if (const Json *payload = json::member(*decoded, "payload"))
            total += saturating::narrowed<int>(json::readOptInt(*payload, "xpEarned").value_or(0));
    }
    return total.value();
}

// Rebuilds the typed call from the stored payload. Missing fields take the defaults given here,
// while a field of the wrong kind throws out of the readers, which flushQueue treats as a failed
// attempt.
QCoro::Task<bool> SyncQueueService::send(ApiService &api, QString endpoint, Json payload)
{
    if (endpoint == QStringLiteral("brain_log")) {
        BrainTrainingLog log;
        log.gameType = text(payload, "gameType", QStringLiteral("unknown"));
        log.score = int(whole(payload, "score", 0));
        log.reactionTimeMs = int(whole(payload, "reactionTimeMs", 0));
        log.accuracy = queueNumber(payload, "accuracy", 1.0);
        log.difficulty = int(whole(payload, "difficulty", 1));
        if (const std::optional<qint64> xp = optWhole(payload, "xpEarned"))
            log.xpEarned = int(*xp);
        if (const Json *metrics = json::member(payload, "metrics"); metrics && metrics->is_object())
            log.metrics = *metrics;
        log.insight = optText(payload, "insight");
        // Only a JSON true counts; a missing member or another value reads as false and does not
        // throw, unlike the fields above.
        log.isDailyChallenge
            = json::member(payload, "isDailyChallenge") && *json::member(payload, "isDailyChallenge") == true;
        log.clientEventId = optText(payload, "clientEventId");
        auto logging = api.logBrainTraining(log, false);
        co_return co_await logging;
    }
    if (endpoint == QStringLiteral("interception_log")) {
        auto logging = api.logInterception(text(payload, "actionTaken"), text(payload, "appName"),
            text(payload, "packageName"), optText(payload, "sessionId"), false);
        co_return co_await logging;
    }
    if (endpoint == QStringLiteral("ad_reward_log")) {
        auto logging = api.logAdReward(text(payload, "rewardType"), int(whole(payload, "rewardUnit", 1)), false);
        co_return co_await logging;
    }
    co_return true; // an unknown kind leaves the queue unsent
}

// Reads the list again, since it may have changed while the post was awaited, and finds the entry
// by its exact text. Of two equal entries the first is taken.
QCoro::Task<void> SyncQueueService::settle(SettingsStore &settings, QString entry, bool sent)
{
    QStringList queue = settings.getStringList(queueKey).value_or(QStringList{});
    const qsizetype index = queue.indexOf(entry);
    // The entry may be gone already, for example cut from the front by enqueue, and then there is
    // nothing to record.
    if (index < 0)
        co_return;
    if (sent) {
        queue.removeAt(index);
    } else {
        std::optional<Json> decoded = json::parse(entry);
        // Text that is not a JSON object can never be sent and has no place for a count, so it
        // goes at its first failure.
        if (!decoded || !decoded->is_object()) {
            queue.removeAt(index);
        } else {
            const qint64 attempts = json::readOptInt(*decoded, "attempts").value_or(0);
            // With maxAttempts at 6, a stored count of 0 becomes 1 and so on up to 5; the next
            // failure gives 5 + 1 >= 6 and the entry is removed.
            if (attempts + 1 >= maxAttempts) {
                queue.removeAt(index);
            } else {
                (*decoded)["attempts"] = attempts + 1;
                // Replaced in place, so a failed entry keeps its position and its age for the cut
                // in enqueue.
                queue[index] = json::dump(*decoded);
            }
        }
    }
    auto writing = settings.setStringList(queueKey, queue);
    if (!co_await writing)
        throw std::runtime_error("The settings store could not be written");
}
