#include "await.h"
#include "backend_fixture.h"
#include "models/vorez_session.h"
#include "services/api_service.h"
#include "services/sync_queue_service.h"
#include "short_api_limits.h"
#include "storage/settings_store.h"

using namespace Qt::StringLiterals;

namespace {

using Keys = QStringList;

class ActivityEndpoints : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend->addVerifiedUser(QStringLiteral("a@example.com"), QStringLiteral("pw123456"), QStringLiteral("Ada"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the session these calls need.
        ASSERT_EQ(awaitOrFail(ApiService::instance().login(QStringLiteral("a@example.com"), QStringLiteral("pw123456")))
                      .statusCode,
            200);
    }

    // Gives a copy, which later requests leave alone. If nothing was sent it is an empty request,
    // so a check of its keys fails without reading from an empty list.
    BackendRequest last(const QString &path) const
    {
        const QList<BackendRequest> sent = backend->requestsTo(path);
        return sent.isEmpty() ? BackendRequest{} : sent.last();
    }

    // Reads the stored list directly from the settings, as the service saved it; a key that was
    // never written counts as an empty queue.
    static QStringList queue()
    {
        return SettingsStore::instance().getStringList(SyncQueueService::queueKey).value_or(QStringList{});
    }

    // Only the basic values are filled in. The XP, metrics, insight and calibration are left for a
    // test to add, since their absence changes both the body and the result.
    static BrainTrainingLog brainLog()
    {
        BrainTrainingLog log;
        log.gameType = QStringLiteral("reaction");
        log.score = 80;
        log.reactionTimeMs = 312;
        log.accuracy = 0.9;
        log.difficulty = 3;
        return log;
    }
};

TEST_F(ActivityEndpoints, PostsSendTheirBodiesInOrder)
{
    ApiService &api = ApiService::instance();
    const std::optional<Json> started
        = awaitOrFail(api.startSession(QStringLiteral("deep_work"), {u"steam"_s}, 25, QStringLiteral("Deep Vorez")));
    ASSERT_TRUE(started);
    // The back end makes up the id, and completing the session works only with that one.
    const QString sessionId = json::readString((*started)["session"], "id");
    EXPECT_TRUE(awaitOrFail(api.completeSession(false, sessionId, 0, true)));
    BrainTrainingLog full = brainLog();
    full.xpEarned = 12;
    full.metrics = Json{{"hits", 3}};
    full.insight = QStringLiteral("Quick");
    full.calibration = QStringLiteral("full");
    EXPECT_EQ(awaitOrFail(api.logBrainTrainingForXp(full)), 12);
    const BackendRequest brain = last(QStringLiteral("/api/brain/log"));
    awaitOrFail(api.logInterception(
        QStringLiteral("interception_shown"), QStringLiteral("Steam"), QStringLiteral("steam"), std::nullopt));
    awaitOrFail(api.logAdReward(QStringLiteral("emergency_pass"), 1));
    awaitOrFail(api.spendXp(QStringLiteral("e1"), QStringLiteral("streak_freeze")));
    awaitOrFail(api.claimAdXp(QStringLiteral("e2")));

    // The lists give the order in which keys are sent, not the order of the arguments:
    // startSession takes the goal first but sends the minutes first. Platform and time zone offset
    // are added by the service.
    const std::vector<std::pair<QString, Keys>> expected{
        {u"/api/sessions/start"_s,
            {u"durationMinutes"_s, u"targetGoal"_s, u"blockedApps"_s, u"activityType"_s, u"platform"_s}},
        {u"/api/sessions/complete"_s,
            {u"sessionId"_s, u"isCompleted"_s, u"xpEarned"_s, u"tzOffsetMinutes"_s, u"emergencyExit"_s}},
        {u"/api/interceptions/log"_s,
            {u"appName"_s, u"packageName"_s, u"actionTaken"_s, u"sessionId"_s, u"platform"_s}},
        {u"/api/interceptions/reward"_s, {u"rewardType"_s, u"rewardUnit"_s}},
        {u"/api/xp/spend"_s, {u"item"_s, u"clientEventId"_s}},
        {u"/api/xp/ad-reward"_s, {u"clientEventId"_s, u"tzOffsetMinutes"_s}},
    };
    for (const auto &[path, keys] : expected)
        EXPECT_EQ(bodyKeys(last(path)), keys) << path.toStdString();
    EXPECT_EQ(bodyKeys(brain),
        (Keys{u"gameType"_s, u"score"_s, u"reactionTimeMs"_s, u"accuracy"_s, u"difficulty"_s, u"xpEarned"_s,
            u"metrics"_s, u"insight"_s, u"isDailyChallenge"_s, u"calibration"_s, u"tzOffsetMinutes"_s,
            u"clientEventId"_s}));
    EXPECT_EQ(json::readString(last(u"/api/sessions/start"_s).json(), "platform"), QStringLiteral("linux"));
    // A missing session id is sent as an explicit null. The brain log below does it differently
    // and leaves out the keys of values that are not set.
    EXPECT_TRUE(last(u"/api/interceptions/log"_s).json()["sessionId"].is_null());

    // Without optional values the brain log carries only the fixed keys and a fresh event id.
    awaitOrFail(api.logBrainTraining(brainLog()));
    const Json plain = last(QStringLiteral("/api/brain/log")).json();
    EXPECT_EQ(bodyKeys(last(QStringLiteral("/api/brain/log"))),
        (Keys{u"gameType"_s, u"score"_s, u"reactionTimeMs"_s, u"accuracy"_s, u"difficulty"_s, u"isDailyChallenge"_s,
            u"tzOffsetMinutes"_s, u"clientEventId"_s}));
    EXPECT_EQ(json::readString(plain, "clientEventId").size(), 32);
}

TEST_F(ActivityEndpoints, ResultsOfDocumentedAndMalformedReplies)
{
    ApiService &api = ApiService::instance();
    // The status counts as well as the body: a proper session under 200 is not taken as started,
    // and a 201 is not taken as completed.
    backend->script("POST", u"/api/sessions/start"_s, {200, Json{{"session", {{"id", "s"}}}}});
    EXPECT_FALSE(awaitOrFail(api.startSession(u"learning"_s, {}, 1, u"Deep Vorez"_s)));
    backend->script("POST", u"/api/sessions/complete"_s, {201, Json::object()});
    EXPECT_FALSE(awaitOrFail(api.completeSession(true, u"s"_s, 12)));

    // The XP result has three sources in turn. The reply's xpGained comes first (7), then the
    // xpEarned of the log itself (12), then 0 when neither is there. All of these need a 201; the
    // same 7 under a 200 gives no result.
    backend->script("POST", u"/api/brain/log"_s, {201, Json{{"xpGained", 7}}});
    EXPECT_EQ(awaitOrFail(api.logBrainTrainingForXp(brainLog())), 7);
    BrainTrainingLog withXp = brainLog();
    withXp.xpEarned = 12;
    backend->script("POST", u"/api/brain/log"_s, {201, Json::object()});
    EXPECT_EQ(awaitOrFail(api.logBrainTrainingForXp(withXp)), 12);
    backend->script("POST", u"/api/brain/log"_s, {201, Json::object()});
    EXPECT_EQ(awaitOrFail(api.logBrainTrainingForXp(brainLog())), 0);
    backend->script("POST", u"/api/brain/log"_s, {200, Json{{"xpGained", 7}}});
    EXPECT_FALSE(awaitOrFail(api.logBrainTrainingForXp(brainLog())));
    // The log answered with 200 gave no result, yet it was not put in the queue, since the back
    // end did answer.
    EXPECT_TRUE(queue().isEmpty());

    // A null list is simply an empty history. A string in its place also gives an empty list, but
    // is logged as an error.
    backend->script("GET", u"/api/sessions/history"_s, {200, Json{{"sessions", nullptr}}});
    EXPECT_TRUE(awaitOrFail(api.getSessionHistory()).isEmpty());
    backend->script("GET", u"/api/sessions/history"_s, {200, Json{{"sessions", "x"}}});
    EXPECT_TRUE(awaitOrFail(api.getSessionHistory()).isEmpty());
    EXPECT_TRUE(loggedStartingWith(u"API getSessionHistory error: "_s));
    backend->script("GET", u"/api/brain/history"_s, {200, Json{{"logs", {1}}}});
    EXPECT_FALSE(awaitOrFail(api.getBrainHistory()));
    EXPECT_EQ(awaitOrFail(api.getBrainHistory()), QList<Json>{});
    EXPECT_EQ(last(u"/api/brain/history"_s).query, u"limit=400"_s);

    const Json wallet{{"totalXp", 5}};
    // The status decides most outcomes, even with an unreadable body, as for the 402. A 409 is the
    // exception: it means already owned only with the code ALREADY_OWNED and is a failure
    // otherwise. A wallet is handed on only when the reply has one.
    const std::vector<std::tuple<ScriptedReply, XpSpendStatus, bool>> spends{
        {{409, Json{{"code", "ALREADY_OWNED"}, {"wallet", wallet}}}, XpSpendStatus::alreadyOwned, true},
        {{409, Json{{"code", "OTHER"}}}, XpSpendStatus::failed, false},
        {{402, Json("not json")}, XpSpendStatus::notEnoughXp, false},
        {{400, Json::object()}, XpSpendStatus::notForSale, false},
        {{201, Json{{"wallet", wallet}}}, XpSpendStatus::ok, true},
    };
    for (const auto &[reply, status, hasWallet] : spends) {
        backend->script("POST", u"/api/xp/spend"_s, reply);
        const XpSpendResult result = awaitOrFail(api.spendXp(u"e"_s, u"streak_freeze"_s));
        EXPECT_EQ(result.status, status) << reply.status;
        EXPECT_EQ(result.wallet.has_value(), hasWallet) << reply.status;
    }

    // The id holds a slash and a space. It must arrive as one segment, "a/b c", or the back end
    // would look for a rule "a" with something below it. The 204 is not taken as a success.
    backend->script("DELETE", u"/api/rules/a/b c"_s, {204, Json()});
    EXPECT_FALSE(awaitOrFail(api.deleteRule(u"a/b c"_s)));
    EXPECT_EQ(last(u"/api/rules/a/b c"_s).segments, (QStringList{u"api"_s, u"rules"_s, u"a/b c"_s}));
    awaitOrFail(api.saveRule(Json{{"id", "a/b c"}, {"type", "schedule"}}));
    EXPECT_TRUE(awaitOrFail(api.deleteRule(u"a/b c"_s)));
    EXPECT_EQ(awaitOrFail(api.claimDoubleXp()), 20);
}

// The back end's history row of an ended session shows the minutes the device's own row showed:
// its planned length for one completed, the whole minutes that passed for one ended early.
TEST_F(ActivityEndpoints, EndedSessionsCountTheMinutesThatPassedUpToTheirPlannedLength)
{
    ApiService &api = ApiService::instance();
    struct Case
    {
        const char *name;
        qint64 registeredAfterMs; // after the device started the session
        // Counted from the device's start as well, not from the registration, so it is never
        // smaller than registeredAfterMs.
        qint64 endedAfterMs;
        // Whether the device ran the session to its end. When it did, the full 15 minutes count
        // even if the clock shows less.
        bool completed;
    };
    // For sessions left early, part minutes are dropped: 10 s and 59.9 s give 0, 2 min 58 s gives
    // 2, 4 min 56 s gives 4 and 14 min 59 s gives 14. Completed ones give 15 in each case, whether
    // the clock shows 10 s or 40 minutes.
    const std::vector<Case> cases{
        {"completed at its end, registered a moment after the start", 300, 15 * 60'000, true},
        {"completed at its end, registered 8 s late", 8'000, 15 * 60'000, true},
        {"completed late, after the program was away", 0, 40 * 60'000, true},
        // The wall clock moved back while it ran: the device still ran it to its end.
        {"completed with the clock moved back", 0, 5 * 60'000 + 40'000, true},
        {"completed with the clock moved far back", 0, 10'000, true},
        {"left early after 10 s", 0, 10'000, false},
        {"left early a moment before its first minute", 0, 59'900, false},
        {"left early mid-way", 0, 7 * 60'000 + 20'000, false},
        {"left early 2 min 58 s in", 0, 2 * 60'000 + 58'000, false},
        {"left early 4 s before its fifth minute", 0, 4 * 60'000 + 56'000, false},
        {"left early a second before its end", 0, 15 * 60'000 - 1'000, false},
        {"left early, registered 8 s late", 8'000, 3 * 60'000 + 40'000, false},
    };
    // Adds up the completed minutes over all cases for the weekly total: five sessions of 15
    // minutes make 75.
    int focused = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // What the device's own row shows for the same end.
        VorezSession device;
        // Noted before the clock moves, because the back end first hears of the session
        // registeredAfterMs later.
        device.startedAt = clock->nowMs();
        device.durationMinutes = 15;
        const int minutes
            = c.completed ? device.durationMinutes : device.wholeMinutesRan(device.startedAt + c.endedAfterMs);

        clock->advance(c.registeredAfterMs);
        const std::optional<Json> started = awaitOrFail(api.startSession(u"deep_work"_s, {}, 15, u"Deep Vorez"_s));
        ASSERT_TRUE(started);
        const QString id = json::readString((*started)["session"], "id");
        // The clock has already moved by the delay, so only the rest is added. For a session
        // registered 8 s late and ended after 15 minutes that is 892'000 ms: the back end sees 14
        // min 52 s pass but must still show 15 minutes.
        clock->advance(c.endedAfterMs - c.registeredAfterMs);
        // Two XP a minute and 10 for finishing: 2 * 15 + 10 = 40. A session left early earns none.
        const int xp = c.completed ? 2 * minutes + 10 : 0;
        ASSERT_TRUE(awaitOrFail(api.completeSession(c.completed, id, xp, !c.completed)));
        // A second report of the same end moves nothing.
        clock->advance(60'000);
        // The repeat is accepted too, but a minute later on the clock; the row, the wallet and the
        // total below must still show the first end.
        ASSERT_TRUE(awaitOrFail(api.completeSession(c.completed, id, xp, !c.completed)));
        focused += c.completed ? minutes : 0;

        const QList<Json> history = awaitOrFail(api.getSessionHistory());
        // The sessions of earlier cases are in the same history, so the row is found by its id and
        // not by its place.
        const auto row = std::find_if(
            history.begin(), history.end(), [&](const Json &session) { return json::readString(session, "id") == id; });
        ASSERT_NE(row, history.end());
        EXPECT_EQ(json::readInt(*row, "durationMinutes"), minutes);
        // Nothing was earned by leaving early, so the newest wallet entry would belong to an
        // earlier case.
        if (!c.completed)
            continue;
        const Json earning = (*awaitOrFail(api.getXpWallet()))["history"][0];
        EXPECT_EQ(json::readString(earning, "item"), u"%1 min"_s.arg(minutes));
        EXPECT_EQ(json::readInt(earning, "amount"), xp);
    }
    // Only completed sessions add to the week, each one once in spite of its second report.
    EXPECT_EQ(json::readInt(*awaitOrFail(api.getWeeklyProgress()), "totalMinutes"), focused);
}

// A session's blocked attempts are those the device reported during it, as the device counts them:
// the attempts shown, whenever their logs arrive.
TEST_F(ActivityEndpoints, SessionsKeepTheBlockedAttemptsReportedDuringThem)
{
    ApiService &api = ApiService::instance();
    const auto startedId = [&] {
        // A failed start gives an empty id, which the assertion below catches for the first
        // session.
        const std::optional<Json> started = awaitOrFail(api.startSession(u"deep_work"_s, {}, 25, u"Deep Vorez"_s));
        return started ? json::readString((*started)["session"], "id") : QString();
    };
    const QString id = startedId();
    // Both sessions are open at once, so attempts have to be told apart by the id sent with them
    // and not by time.
    const QString other = startedId();
    ASSERT_FALSE(id.isEmpty());
    // Each log must be accepted, including those with no session or an unknown one, even though
    // they count for neither session here.
    const auto log = [&](const char *action, std::optional<QString> session) {
        EXPECT_TRUE(awaitOrFail(api.logInterception(QString::fromLatin1(action), u"Steam"_s, u"steam.exe"_s, session)));
    };
    log("interception_shown", id);
    log("interception_shown", id);
    log("returned_to_vorez", id);
    log("interception_shown", std::nullopt);
    log("interception_shown", other);
    log("interception_shown", u"s404"_s);
    ASSERT_TRUE(awaitOrFail(api.completeSession(false, id, 0, true)));
    // Sent again from the offline queue after the end: it still happened during the session.
    log("interception_shown", id);

    const QList<Json> history = awaitOrFail(api.getSessionHistory());
    const auto attemptsOf = [&](const QString &session) {
        const auto row = std::find_if(history.begin(), history.end(),
            [&](const Json &entry) { return json::readString(entry, "id") == session; });
        // A missing row and a missing field both read as -1, so neither can pass for a session
        // with no attempts.
        return row == history.end() ? -1 : json::readInt(*row, "blockedAttempts", -1);
    };
    // Two attempts shown before the end and one that arrived after it make 3. The
    // returned_to_vorez entry is not an attempt shown, and the logs for null, the other session
    // and s404 belong elsewhere.
    EXPECT_EQ(attemptsOf(id), 3);
    EXPECT_EQ(attemptsOf(other), 1);
}

TEST_F(ActivityEndpoints, DailyChallengeEarningsAreRecordedAsTheChallenges)
{
    struct Case
    {
        const char *gameType;
        bool dailyChallenge;
        int xp;
        const char *kind;
    };
    // The bonus is sent without the daily challenge flag and must still be booked as a challenge,
    // so its game type has to be enough. The plain game with the same flag shows that not
    // everything becomes one.
    const std::vector<Case> cases{{"daily_challenge_5min", true, 100, "earn_challenge"},
        {"daily_challenge_bonus", false, 50, "earn_challenge"}, {"stroop", false, 30, "earn_game"}};
    for (const auto &[gameType, dailyChallenge, xp, kind] : cases) {
        BrainTrainingLog log = brainLog();
        log.gameType = QString::fromLatin1(gameType);
        log.isDailyChallenge = dailyChallenge;
        log.xpEarned = xp;
        ASSERT_TRUE(awaitOrFail(ApiService::instance().logBrainTraining(log)));
        // The newest earning comes first. All cases share one account, so entry 0 is the one just
        // logged.
        const Json earning = (*awaitOrFail(ApiService::instance().getXpWallet()))["history"][0];
        EXPECT_EQ(json::readString(earning, "kind"), QString::fromLatin1(kind)) << gameType;
        EXPECT_EQ(json::readString(earning, "item"), QString::fromLatin1(gameType));
        EXPECT_EQ(json::readInt(earning, "amount"), xp) << gameType;
    }
}

TEST_F(ActivityEndpoints, FailedLogsQueueOnlyWhenAsked)
{
    ApiService &api = ApiService::instance();
    // Two requests go unanswered, one for each interception log below; after that the path answers
    // normally again.
    backend->script("POST", u"/api/interceptions/log"_s, {.noAnswer = true, .times = 2});
    // Held in an optional so that the short limits can end in the middle of the test, before the
    // brain log is sent.
    std::optional<ShortApiLimits> unanswered(std::in_place);
    EXPECT_FALSE(awaitOrFail(api.logInterception(u"interception_shown"_s, u"Steam"_s, u"steam"_s, u"s1"_s)));
    ASSERT_EQ(queue().size(), 1);
    // Each queue entry is a JSON text with the endpoint's name, the payload to send again and a
    // count of attempts that starts at 0. The default of -1 makes a missing count fail.
    const Json entry = *json::parse(queue().first());
    EXPECT_EQ(json::readString(entry, "endpoint"), u"interception_log"_s);
    EXPECT_EQ(json::readString(entry["payload"], "sessionId"), u"s1"_s);
    EXPECT_EQ(json::readInt(entry, "attempts", -1), 0);
    // The last argument turns queueing off, so this failure is reported to the caller but leaves
    // the queue at one entry.
    EXPECT_FALSE(awaitOrFail(api.logInterception(u"x"_s, u"A"_s, u"a"_s, std::nullopt, false)));
    EXPECT_EQ(queue().size(), 1);
    unanswered.reset();

    // A 201 brain log whose reply cannot be read counts as not arrived.
    backend->script("POST", u"/api/brain/log"_s, {201, Json("oops")});
    // The status says the log was stored, but without a readable reply the XP is unknown, so it is
    // queued like a log that never arrived.
    EXPECT_FALSE(awaitOrFail(api.logBrainTrainingForXp(brainLog())));
    ASSERT_EQ(queue().size(), 2);
    EXPECT_EQ(json::readString(*json::parse(queue().last()), "endpoint"), u"brain_log"_s);
}

TEST_F(ActivityEndpoints, UnreachableBackEndGivesNeutralValues)
{
    makeUnreachable();
    ApiService &api = ApiService::instance();
    // No call throws when the back end is away: flags come back false, lists empty and optional
    // values unset, so callers need no error handling of their own.
    EXPECT_FALSE(awaitOrFail(api.startSession(u"learning"_s, {}, 1, u"x"_s)));
    EXPECT_FALSE(awaitOrFail(api.completeSession(true, u"s"_s, 1)));
    EXPECT_TRUE(awaitOrFail(api.getSessionHistory()).isEmpty());
    EXPECT_FALSE(awaitOrFail(api.getWeeklyProgress()));
    EXPECT_TRUE(awaitOrFail(api.getActivityFeed()).isEmpty());
    EXPECT_FALSE(awaitOrFail(api.getBrainHistory()));
    EXPECT_FALSE(awaitOrFail(api.claimDoubleXp()));
    EXPECT_FALSE(awaitOrFail(api.saveRule(Json{{"id", "r"}})));
    EXPECT_FALSE(awaitOrFail(api.deleteRule(u"r"_s)));
    EXPECT_FALSE(awaitOrFail(api.pingHealth()));
    // Two ways to say that no answer came: the login reply has status 0, while fetchMe has no
    // status at all.
    EXPECT_EQ(awaitOrFail(api.login(u"a@b.c"_s, u"x"_s)).statusCode, 0);
    EXPECT_FALSE(awaitOrFail(api.fetchMe()).statusCode);
    // Without a session the XP operations give their neutral values at once.
    EXPECT_FALSE(awaitOrFail(api.getXpWallet()));
    EXPECT_EQ(awaitOrFail(api.spendXp(u"e"_s, u"i"_s)).status, XpSpendStatus::offline);
    EXPECT_FALSE(awaitOrFail(api.claimAdXp(u"e"_s)));
    // The neutral values hide the cause, so the log has to name each operation that failed. The
    // health ping writes a line of its own kind, checked separately.
    for (const char *operation : {"startSession", "completeSession", "getSessionHistory", "getWeeklyProgress",
             "getActivityFeed", "getBrainHistory", "claimDoubleXp", "saveRule", "deleteRule"})
        EXPECT_TRUE(loggedStartingWith(QStringLiteral("API %1 error: ").arg(QLatin1String(operation)))) << operation;
    EXPECT_TRUE(loggedStartingWith(u"💓 [KeepAlive] Ping deferred: "_s));
}

} // namespace
