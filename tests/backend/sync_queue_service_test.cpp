#include "await.h"
#include "backend_fixture.h"
#include "services/api_service.h"
#include "services/sync_queue_service.h"
#include "short_api_limits.h"
#include "storage/settings_store.h"

using namespace Qt::StringLiterals;

namespace {

class SyncQueue : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend->addVerifiedUser(u"a@example.com"_s, u"pw123456"_s, u"Ada"_s);
        ASSERT_EQ(awaitOrFail(ApiService::instance().login(u"a@example.com"_s, u"pw123456"_s)).statusCode, 200);
    }

    static QStringList queue()
    {
        return SettingsStore::instance().getStringList(SyncQueueService::queueKey).value_or(QStringList{});
    }
    static void store(const QStringList &entries)
    {
        awaitOrFail(SettingsStore::instance().setStringList(SyncQueueService::queueKey, entries));
    }
    static QString entry(const char *endpoint, const Json &payload, int attempts = 0)
    {
        return json::dump(Json{{"endpoint", endpoint}, {"payload", payload}, {"timestamp", "2025-03-03T09:00:00"},
            {"attempts", attempts}});
    }
    static void flush() { awaitOrFail(SyncQueueService::instance().flushQueue(ApiService::instance())); }
};

TEST_F(SyncQueue, KeepsTheNewest300Entries)
{
    QStringList entries;
    for (int i = 0; i < 300; ++i)
        entries.append(entry("ad_reward_log", Json{{"rewardType", std::to_string(i)}, {"rewardUnit", 1}}));
    store(entries);
    awaitOrFail(SyncQueueService::instance().enqueue(u"interception_log"_s, Json{{"appName", "New"}}));
    const QStringList kept = queue();
    ASSERT_EQ(kept.size(), 300);
    EXPECT_EQ(kept.first(), entries[1]);
    const Json newest = *json::parse(kept.last());
    EXPECT_EQ(json::readString(newest["payload"], "appName"), u"New"_s);
    QStringList keys;
    for (const auto &item : newest.items())
        keys.append(QString::fromStdString(item.key()));
    EXPECT_EQ(keys, (QStringList{u"endpoint"_s, u"payload"_s, u"timestamp"_s, u"attempts"_s}));
    EXPECT_TRUE(logged(u"📥 Enqueued offline sync event: interception_log (Queue size: 300)"_s));
}

TEST_F(SyncQueue, FailingEntrySurvivesRestartsAndGoesAtTheSixthFailure)
{
    store({entry("interception_log",
        Json{{"actionTaken", "interception_shown"}, {"appName", "Steam"}, {"packageName", "steam"}})});
    for (int start = 1; start <= 6; ++start) {
        backend->script("POST", u"/api/interceptions/log"_s, {503, Json::object()});
        SettingsStore::resetForTests(); // a new start reads the queue from its file
        SyncQueueService::resetForTests();
        flush();
        if (start < 6) {
            ASSERT_EQ(queue().size(), 1) << start;
            EXPECT_EQ(json::readInt(*json::parse(queue().first()), "attempts"), start);
        }
    }
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(backend->requestsTo(u"/api/interceptions/log"_s).size(), 6);
    const Json resent = backend->requestsTo(u"/api/interceptions/log"_s).first().json();
    EXPECT_TRUE(resent["sessionId"].is_null());
}

TEST_F(SyncQueue, FlushSendsAndDropsWhatItCannotRead)
{
    const QString eventId = ApiService::newClientEventId();
    store({u"not json"_s, entry("mystery", Json::object()), entry("interception_log", Json{{"appName", 5}}),
        entry("brain_log",
            Json{{"gameType", "reaction"}, {"score", 71.9}, {"calibration", "full"},
                {"clientEventId", json::str(eventId)}}),
        entry("ad_reward_log", Json{{"rewardType", "emergency_pass"}})});
    flush();
    EXPECT_TRUE(logged(u"🔄 Flushing 5 offline sync events..."_s));
    EXPECT_TRUE(loggedStartingWith(u"Failed to sync item from queue: "_s));
    // The interception with a number for text failed once and stays for the next start.
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(json::readString(*json::parse(queue().first()), "endpoint"), u"interception_log"_s);
    EXPECT_TRUE(logged(u"✅ Flush complete. Remaining items in queue: 1"_s));
    EXPECT_TRUE(backend->requestsTo(u"/api/interceptions/log"_s).isEmpty());

    const Json brain = backend->requestsTo(u"/api/brain/log"_s).first().json();
    EXPECT_EQ(json::readInt(brain, "score"), 71);
    EXPECT_EQ(json::readString(brain, "clientEventId"), eventId);
    EXPECT_FALSE(brain.contains("calibration"));
    EXPECT_EQ(json::readInt(backend->requestsTo(u"/api/interceptions/reward"_s).first().json(), "rewardUnit"), 1);
}

TEST_F(SyncQueue, TwoFlushesTogetherSendEachEntryOnceAndNewEntriesWait)
{
    store({entry("ad_reward_log", Json{{"rewardType", "emergency_pass"}, {"rewardUnit", 1}})});
    backend->script("POST", u"/api/interceptions/reward"_s, {201, Json::object(), 200});
    auto first = SyncQueueService::instance().flushQueue(ApiService::instance());
    auto second = SyncQueueService::instance().flushQueue(ApiService::instance());
    // Logged while the flush runs, failing again: stored as a new entry, not sent by this flush.
    backend->script("POST", u"/api/interceptions/log"_s, {.noAnswer = true});
    auto logging = [] {
        // The request is sent at the call: only it gives up early, not the flush's slow answer.
        const ShortApiLimits unanswered;
        return ApiService::instance().logInterception(u"x"_s, u"A"_s, u"a"_s, std::nullopt);
    }();
    awaitOrFail(std::move(first));
    awaitOrFail(std::move(second));
    EXPECT_FALSE(awaitOrFail(std::move(logging)));
    EXPECT_EQ(backend->requestsTo(u"/api/interceptions/reward"_s).size(), 1);
    EXPECT_EQ(backend->requestsTo(u"/api/interceptions/log"_s).size(), 1);
    ASSERT_EQ(queue().size(), 1);
    EXPECT_EQ(json::readString(*json::parse(queue().first()), "endpoint"), u"interception_log"_s);
}

TEST_F(SyncQueue, StartFlushesOnce)
{
    store({entry("ad_reward_log", Json{{"rewardType", "emergency_pass"}, {"rewardUnit", 1}})});
    awaitOrFail(ApiService::instance().init());
    ASSERT_TRUE(
        waitUntil([] { return SettingsStore::instance().getStringList(SyncQueueService::queueKey)->isEmpty(); }));
    EXPECT_EQ(backend->requestsTo(u"/api/interceptions/reward"_s).size(), 1);
}

} // namespace
