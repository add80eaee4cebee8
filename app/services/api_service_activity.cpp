// The activity endpoints of ApiService: sessions, progress, brain training, blocked attempts,
// rewards, XP and rules.
#include "debug_log.h"
#include "models/record_json.h"
#include "platform/platform_caps.h"
#include "services/api_service.h"
#include "services/sync_queue_service.h"

#include <QUrl>

namespace {

QByteArray activityBodyText(const Json &body)
{
    return json::dump(body).toUtf8();
}

void logActivityFailure(const char *operation, const std::exception &error)
{
    debugLog(QStringLiteral("API %1 error: %2").arg(QLatin1String(operation), QString::fromStdString(error.what())));
}

// A reply that must be a JSON object; anything else throws.
Json replyObject(const HttpResponse &response)
{
    // A body that cannot be parsed and one that is, say, a list are treated alike.
    std::optional<Json> reply = json::parse(response.body);
    if (!reply || !reply->is_object())
        throw std::runtime_error("The reply is not a JSON object");
    // Moves the value out of the optional; returning *reply alone would copy the whole tree.
    return std::move(*reply);
}

// The list under key: missing or null is empty; any other kind, or an entry that is not an
// object, throws.
QList<Json> replyList(const HttpResponse &response, const char *key)
{
    // Must stay a named local: list points into it until the loop ends.
    const Json reply = replyObject(response);
    const Json *list = json::member(reply, key);
    QList<Json> result;
    if (!list || list->is_null())
        return result;
    if (!list->is_array())
        throw std::runtime_error(std::string("The reply's \"") + key + "\" is not a list");
    for (const Json &entry : *list) {
        // One bad entry rejects the whole list, so callers do not get a partial one.
        if (!entry.is_object())
            throw std::runtime_error(std::string("An entry of \"") + key + "\" is not an object");
        result.append(entry);
    }
    return result;
}

// Builds the body once for both the request and the offline queue.
Json brainLogBody(const BrainTrainingLog &log)
{
    Json body = Json::object();
    body["gameType"] = json::str(log.gameType);
    body["score"] = log.score;
    body["reactionTimeMs"] = log.reactionTimeMs;
    body["accuracy"] = log.accuracy;
    body["difficulty"] = log.difficulty;
    // Tests for presence, not value: an xpEarned of 0 is sent, an absent one leaves out the key.
    // The other optional fields follow the same rule.
    if (log.xpEarned)
        body["xpEarned"] = *log.xpEarned;
    if (log.metrics)
        body["metrics"] = *log.metrics;
    if (log.insight)
        body["insight"] = json::str(*log.insight);
    body["isDailyChallenge"] = log.isDailyChallenge;
    if (log.calibration)
        body["calibration"] = json::str(*log.calibration);
    // Fixed when the body is built, so a log that waits in the queue keeps the offset of that
    // moment, even if the device has changed time zone since.
    body["tzOffsetMinutes"] = ApiService::tzOffsetMinutes();
    // A log without an id gets a new one here. Because the queued body is this same one, a later
    // resend carries the id of the first attempt.
    body["clientEventId"] = json::str(log.clientEventId.value_or(ApiService::newClientEventId()));
    return body;
}

} // namespace

// Gives the server's session object. An empty result covers a refusal, an unreadable reply and a
// transport error alike, and the start is not queued for later.
QCoro::Task<std::optional<Json>> ApiService::startSession(
    QString activityType, QStringList blockedApps, int durationMinutes, QString targetGoal)
{
    try {
        const Json body{{"durationMinutes", durationMinutes}, {"targetGoal", json::str(targetGoal)},
            {"blockedApps", json::fromStringList(blockedApps)}, {"activityType", json::str(activityType)},
            {"platform", json::str(PlatformCaps::serverPlatform())}};
        auto sending = safePost(url(QStringLiteral("/sessions/start")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        // Only 201 counts as started; a 200 gives nothing.
        if (response.statusCode != 201)
            co_return std::nullopt;
        co_return replyObject(response);
    } catch (const std::exception &error) {
        logActivityFailure("startSession", error);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Json>> ApiService::completeSession(
    bool isCompleted, QString sessionId, int xpEarned, bool emergencyExit)
{
    try {
        Json body{{"sessionId", json::str(sessionId)}, {"isCompleted", isCompleted}, {"xpEarned", xpEarned},
            {"tzOffsetMinutes", tzOffsetMinutes()}};
        // The key is added only for an emergency exit; a normal completion sends no false value.
        if (emergencyExit)
            body["emergencyExit"] = true;
        auto sending = safePost(url(QStringLiteral("/sessions/complete")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        // Completion expects 200, where starting a session expects 201.
        if (response.statusCode != 200)
            co_return std::nullopt;
        co_return replyObject(response);
    } catch (const std::exception &error) {
        logActivityFailure("completeSession", error);
        co_return std::nullopt;
    }
}

// A failure and an empty history both give an empty list, so callers cannot tell them apart.
QCoro::Task<QList<Json>> ApiService::getSessionHistory()
{
    try {
        auto sending = safeGet(url(QStringLiteral("/sessions/history")), headers());
        const HttpResponse response = co_await sending;
        if (response.statusCode != 200)
            co_return QList<Json>{};
        co_return replyList(response, "sessions");
    } catch (const std::exception &error) {
        logActivityFailure("getSessionHistory", error);
        co_return QList<Json>{};
    }
}

QCoro::Task<std::optional<Json>> ApiService::getWeeklyProgress()
{
    try {
        auto sending = safeGet(
            url(QStringLiteral("/progress/weekly?tzOffsetMinutes=") + QString::number(tzOffsetMinutes())), headers());
        const HttpResponse response = co_await sending;
        if (response.statusCode != 200)
            co_return std::nullopt;
        co_return replyObject(response);
    } catch (const std::exception &error) {
        logActivityFailure("getWeeklyProgress", error);
        co_return std::nullopt;
    }
}

// Like getSessionHistory, gives an empty list both for an empty feed and for a failure.
QCoro::Task<QList<Json>> ApiService::getActivityFeed()
{
    try {
        auto sending = safeGet(url(QStringLiteral("/progress/activity-feed")), headers());
        const HttpResponse response = co_await sending;
        if (response.statusCode != 200)
            co_return QList<Json>{};
        co_return replyList(response, "feed");
    } catch (const std::exception &error) {
        logActivityFailure("getActivityFeed", error);
        co_return QList<Json>{};
    }
}

// Unlike the other two lists, this one keeps failure apart from emptiness: no value means that the
// history could not be read, an empty list that the server has none.
QCoro::Task<std::optional<QList<Json>>> ApiService::getBrainHistory()
{
    try {
        auto sending = safeGet(url(QStringLiteral("/brain/history?limit=400")), headers());
        const HttpResponse response = co_await sending;
        if (response.statusCode != 200)
            co_return std::nullopt;
        co_return replyList(response, "logs");
    } catch (const std::exception &error) {
        logActivityFailure("getBrainHistory", error);
        co_return std::nullopt;
    }
}

// Reports a finished exercise and gives the XP granted for it. No value means that the amount is
// unknown: the server refused the log, or an error occurred and the log may now be in the queue.
QCoro::Task<std::optional<int>> ApiService::logBrainTrainingForXp(BrainTrainingLog log, bool queueOnFailure)
{
    // Built before the try block because the queueing after it needs the same body, with the same
    // event id.
    const Json body = brainLogBody(log);
    try {
        auto sending = safePost(url(QStringLiteral("/brain/log")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        // A refusal returns at once and is not queued; only an exception leads on to the queue.
        if (response.statusCode != 201)
            co_return std::nullopt;
        const Json reply = replyObject(response);
        // The server's figure comes first, then the log's own, then 0: xpGained 30 with xpEarned
        // 50 gives 30, and without xpGained it gives 50.
        co_return record::saturatedInt(json::readOptInt(reply, "xpGained").value_or(log.xpEarned.value_or(0)));
    } catch (const std::exception &error) {
        logActivityFailure("logBrainTraining", error);
    }
    // Stands after the handler because co_await is not allowed inside a catch block. It is reached
    // only by an exception, such as a timeout or an unreadable 201 reply.
    if (queueOnFailure) {
        auto queueing = SyncQueueService::instance().enqueue(QStringLiteral("brain_log"), body);
        co_await queueing;
    }
    co_return std::nullopt;
}

QCoro::Task<bool> ApiService::logBrainTraining(BrainTrainingLog log, bool queueOnFailure)
{
    // The log is this method's own copy, so dropping the calibration does not affect the caller's.
    // The key is then missing from the request and from any queued body.
    log.calibration.reset();
    auto logging = logBrainTrainingForXp(std::move(log), queueOnFailure);
    const std::optional<int> granted = co_await logging;
    // Tests for presence, so a grant of 0 XP is still a success. False does not mean lost: the log
    // may have been queued.
    co_return granted.has_value();
}

QCoro::Task<bool> ApiService::logInterception(
    QString actionTaken, QString appName, QString packageName, std::optional<QString> sessionId, bool queueOnFailure)
{
    // A missing session is sent as an explicit null, where brainLogBody would leave out the key.
    const Json body{{"appName", json::str(appName)}, {"packageName", json::str(packageName)},
        {"actionTaken", json::str(actionTaken)}, {"sessionId", sessionId ? Json(json::str(*sessionId)) : Json()},
        {"platform", json::str(PlatformCaps::serverPlatform())}};
    try {
        auto sending = safePost(url(QStringLiteral("/interceptions/log")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        // The status alone decides and the body is not read, so a malformed reply cannot send an
        // accepted event to the queue.
        co_return response.statusCode == 201;
    } catch (const std::exception &error) {
        logActivityFailure("logInterception", error);
    }
    // As in logBrainTrainingForXp, a status other than 201 has already returned false above, so
    // only exceptions get here.
    if (queueOnFailure) {
        auto queueing = SyncQueueService::instance().enqueue(QStringLiteral("interception_log"), body);
        co_await queueing;
    }
    // Also returned when the event was queued; callers should not record it a second time on their
    // own.
    co_return false;
}

// Records a reward without reading what it granted. An exception puts the same body in the queue;
// a refusal is dropped.
QCoro::Task<bool> ApiService::logAdReward(QString rewardType, int rewardUnit, bool queueOnFailure)
{
    const Json body{{"rewardType", json::str(rewardType)}, {"rewardUnit", rewardUnit}};
    try {
        auto sending = safePost(url(QStringLiteral("/interceptions/reward")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        co_return response.statusCode == 201;
    } catch (const std::exception &error) {
        logActivityFailure("logAdReward", error);
    }
    if (queueOnFailure) {
        auto queueing = SyncQueueService::instance().enqueue(QStringLiteral("ad_reward_log"), body);
        co_await queueing;
    }
    co_return false;
}

// Posts to the same address as logAdReward, but the caller needs the XP amount now. So the reply
// is read, and a failure is not queued.
QCoro::Task<std::optional<int>> ApiService::claimDoubleXp()
{
    try {
        const Json body{{"rewardType", "double_xp"}, {"rewardUnit", 1}};
        auto sending = safePost(url(QStringLiteral("/interceptions/reward")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        // Accepts 200 as well as 201, while logAdReward takes 201 alone.
        if (response.statusCode != 200 && response.statusCode != 201)
            co_return std::nullopt;
        // A reply without the field gives 0, which callers can tell from the empty result of a
        // failure.
        co_return record::saturatedInt(json::readInt(replyObject(response), "xpGranted", 0));
    } catch (const std::exception &error) {
        logActivityFailure("claimDoubleXp", error);
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Json>> ApiService::getXpWallet()
{
    // Returns before headers() could mark the request as needing a session, so a signed-out user
    // causes neither a request nor a token refresh.
    if (!m_token)
        co_return std::nullopt;
    try {
        auto sending = safeGet(url(QStringLiteral("/xp/wallet")), headers());
        const HttpResponse response = co_await sending;
        if (response.statusCode != 200)
            co_return std::nullopt;
        co_return replyObject(response);
    } catch (const std::exception &error) {
        logActivityFailure("getXpWallet", error);
        co_return std::nullopt;
    }
}

// Buys an item with XP and translates the server's answer into a status. The caller supplies the
// event id and so decides whether a repeated attempt bears the same one. Nothing is queued.
QCoro::Task<XpSpendResult> ApiService::spendXp(QString clientEventId, QString item)
{
    if (!m_token)
        co_return XpSpendResult{XpSpendStatus::offline, std::nullopt};
    try {
        const Json body{{"item", json::str(item)}, {"clientEventId", json::str(clientEventId)}};
        auto sending = safePost(url(QStringLiteral("/xp/spend")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        const std::optional<Json> reply = json::parse(response.body);
        // A missing or odd body becomes an empty object, so the status code can still be judged
        // without it.
        const Json object = reply && reply->is_object() ? *reply : Json::object();
        const Json *wallet = json::member(object, "wallet");
        // The wallet is taken whatever the status, so a refusal such as 402 can still hand over a
        // current balance. The status starts as failed and stays so unless a case below matches.
        XpSpendResult result{
            XpSpendStatus::failed, wallet && wallet->is_object() ? std::optional<Json>(*wallet) : std::nullopt};
        if (response.statusCode == 200 || response.statusCode == 201)
            result.status = XpSpendStatus::ok;
        else if (response.statusCode == 402)
            result.status = XpSpendStatus::notEnoughXp;
        else if (response.statusCode == 409 && json::readString(object, "code") == QStringLiteral("ALREADY_OWNED"))
            result.status = XpSpendStatus::alreadyOwned;
        else if (response.statusCode == 400)
            result.status = XpSpendStatus::notForSale;
        co_return result;
    } catch (const std::exception &error) {
        logActivityFailure("spendXp", error);
        // Covers an answer that got lost too, so the server may have carried out the purchase even
        // though the status says offline.
        co_return XpSpendResult{XpSpendStatus::offline, std::nullopt};
    }
}

QCoro::Task<std::optional<Json>> ApiService::claimAdXp(QString clientEventId)
{
    // As with the wallet, no token means no request and no refresh.
    if (!m_token)
        co_return std::nullopt;
    try {
        const Json body{{"clientEventId", json::str(clientEventId)}, {"tzOffsetMinutes", tzOffsetMinutes()}};
        auto sending = safePost(url(QStringLiteral("/xp/ad-reward")), activityBodyText(body), headers());
        const HttpResponse response = co_await sending;
        // Both codes count as granted. Other answers and errors give no value, and the claim is
        // not queued, so trying again is up to the caller.
        if (response.statusCode != 200 && response.statusCode != 201)
            co_return std::nullopt;
        co_return replyObject(response);
    } catch (const std::exception &error) {
        logActivityFailure("claimAdXp", error);
        co_return std::nullopt;
    }
}

// Sends the rule as given, without checking it here, and returns the object that the server
// replies with.
QCoro::Task<std::optional<Json>> ApiService::saveRule(Json rule)
{
    try {
        auto sending = safePost(url(QStringLiteral("/rules")), activityBodyText(rule), headers());
        const HttpResponse response = co_await sending;
        if (response.statusCode != 200 && response.statusCode != 201)
            co_return std::nullopt;
        co_return replyObject(response);
    } catch (const std::exception &error) {
        logActivityFailure("saveRule", error);
        co_return std::nullopt;
    }
}

// An id such as "a/b" goes out as "a%2Fb", so its slash does not split the path.
QCoro::Task<bool> ApiService::deleteRule(QString id)
{
    try {
        // The id is one path segment whatever it holds.
        const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(id));
        auto sending = safeDelete(url(QStringLiteral("/rules/") + segment), headers());
        const HttpResponse response = co_await sending;
        // Only 200 counts as deleted; a 404 for a rule that no longer exists gives false, just
        // like a transport error.
        co_return response.statusCode == 200;
    } catch (const std::exception &error) {
        logActivityFailure("deleteRule", error);
        co_return false;
    }
}
