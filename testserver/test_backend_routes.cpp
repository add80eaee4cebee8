// The endpoints of the stand-in back end.
#include "clock.h"
#include "security/secure_random.h"
#include "test_backend.h"

#include <algorithm>
#include <limits>

#include <QDateTime>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

using Reply = TestBackend::Reply;

// Gives a refusal the flat body {"error", "code"} that most endpoints here use. Replies that must
// carry more, such as the 403 of login or the 402 and 409 of spendXp, build the same two keys
// themselves and add theirs; the identity service's endpoints nest code and message under "error"
// instead.
Reply error(int status, const char *text, const char *code)
{
    return {status, Json{{"error", text}, {"code", code}}};
}

// Reads a string member without the caller having to check the body first: a body that is null or
// not an object gives an empty string. The endpoints therefore treat an empty field like an absent
// one.
QString field(const Json &body, const char *key)
{
    return body.is_object() ? json::readString(body, key) : QString();
}

bool plausibleEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch();
}

// The minutes a session's history row shows, as the device counts them. The device reports a
// session completed only once its planned length has passed, so such a session counts that length
// whenever its registration or its end arrived; one ended early counts the whole minutes that
// passed, at least 1. The device sends neither its start nor how long it ran, so an early end is
// timed from the registration's arrival to the end's: both come the same moment after the device
// started and ended the session, and an extra allowance for either would move the minute.
int countedMinutes(const Json &session, bool completed, const QDateTime &endedAt)
{
    // Still the planned length at this point; completeSession overwrites the same member with the
    // result, so this must run only once for a session.
    const qint64 planned = json::readInt(session, "durationMinutes");
    const QDateTime started = QDateTime::fromString(field(session, "startedAt"), Qt::ISODateWithMs);
    // The planned < 1 test also protects the clamp below, whose lower bound of 1 must not exceed
    // its upper bound. A negative plan gives 0 here, and one too large for an int gives the
    // largest int.
    if (completed || planned < 1 || !started.isValid())
        return int(std::clamp<qint64>(planned, 0, std::numeric_limits<int>::max()));
    // Whole minutes, rounded down: an end after 7 min 50 s is 470'000 ms and gives 7. With a plan
    // of 25, an end after 20 s gives 0 and is raised to 1, and one that arrives after 30 minutes
    // is cut to 25.
    const qint64 passed = started.msecsTo(endedAt) / 60'000;
    return int(std::clamp<qint64>(passed, 1, planned));
}

// The daily challenge logs its normal play with the flag and its bonus round by game type only.
bool fromDailyChallenge(const Json &log)
{
    // Decides between the "earn_challenge" and "earn_game" kinds that brainLog writes to the XP
    // history.
    return json::readBool(log, "isDailyChallenge") || field(log, "gameType").startsWith(u"daily_challenge_");
}

// Looks the item up by its exact id. No value means that the shop does not sell it, which keeps an
// unknown item apart from one priced at 0.
std::optional<int> priceOf(const QString &item)
{
    for (const TestBackend::XpShopItem &entry : TestBackend::xpShop()) {
        if (item == QLatin1String(entry.id))
            return entry.price;
    }
    return std::nullopt;
}

} // namespace

// The table that ties each method and path to its endpoint. Handlers of routes with needsSession
// set dereference their User pointer without a check, so a new route that uses the account must
// set that flag; the others leave the pointer alone.
QList<TestBackend::RouteEntry> TestBackend::routes()
{
    using B = TestBackend;
    using R = const BackendRequest &;
    return {
        {"GET", QStringLiteral("/health"), false,
            [](B &, R, User *) {
                return Reply{200, Json{{"status", "ok"}}};
            }},
        {"POST", QStringLiteral("/api/auth/firebase-login"), false,
            [](B &b, R r, User *) { return b.firebaseLogin(r); }},
        {"GET", QStringLiteral("/api/auth/me"), true, [](B &b, R, User *u) { return b.me(*u); }},
        {"POST", QStringLiteral("/api/auth/register"), false, [](B &b, R r, User *) { return b.registerAccount(r); }},
        {"POST", QStringLiteral("/api/auth/login"), false, [](B &b, R r, User *) { return b.login(r); }},
        {"POST", QStringLiteral("/api/auth/email-code/send"), false,
            [](B &b, R r, User *) { return b.sendSignupCode(r); }},
        {"POST", QStringLiteral("/api/auth/email-code/verify"), false,
            [](B &b, R r, User *) { return b.verifySignupCode(r); }},
        {"POST", QStringLiteral("/api/auth/password-reset/send"), false,
            [](B &b, R r, User *) { return b.sendResetCode(r); }},
        {"POST", QStringLiteral("/api/auth/password-reset/verify"), false,
            [](B &b, R r, User *) { return b.verifyResetCode(r); }},
        {"POST", QStringLiteral("/api/auth/password-reset/complete"), false,
            [](B &b, R r, User *) { return b.completeReset(r); }},
        {"POST", QStringLiteral("/api/auth/onboarding"), true, [](B &b, R r, User *u) { return b.onboarding(r, *u); }},
        {"DELETE", QStringLiteral("/api/auth/account"), true, [](B &b, R, User *u) { return b.deleteAccount(*u); }},
        {"POST", QStringLiteral("/api/sessions/start"), true, [](B &b, R r, User *u) { return b.startSession(r, *u); }},
        {"POST", QStringLiteral("/api/sessions/complete"), true,
            [](B &b, R r, User *u) { return b.completeSession(r, *u); }},
        {"GET", QStringLiteral("/api/sessions/history"), true, [](B &b, R, User *u) { return b.sessionHistory(*u); }},
        {"GET", QStringLiteral("/api/progress/weekly"), true,
            [](B &b, R r, User *u) { return b.weeklyProgress(r, *u); }},
        {"GET", QStringLiteral("/api/progress/activity-feed"), true,
            [](B &b, R, User *u) {
                // Indexing creates a null entry for an account that has no feed yet. The is_array
                // test turns that into an empty array, so the client reads a list in either case.
                return Reply{200, Json{{"feed", b.m_feed[u->id].is_array() ? b.m_feed[u->id] : Json::array()}}};
            }},
        {"GET", QStringLiteral("/api/brain/history"), true,
            [](B &b, R, User *u) {
                // Null until brainLog stores the first log, hence the same fallback to an empty
                // array as for the feed.
                return Reply{
                    200, Json{{"logs", b.m_brainLogs[u->id].is_array() ? b.m_brainLogs[u->id] : Json::array()}}};
            }},
        {"POST", QStringLiteral("/api/brain/log"), true, [](B &b, R r, User *u) { return b.brainLog(r, *u); }},
        {"POST", QStringLiteral("/api/interceptions/log"), true,
            [](B &b, R r, User *u) { return b.logInterception(r, *u); }},
        {"POST", QStringLiteral("/api/interceptions/reward"), true,
            [](B &b, R r, User *u) { return b.interceptionReward(r, *u); }},
        {"GET", QStringLiteral("/api/xp/wallet"), true,
            [](B &b, R, User *u) {
                return Reply{200, b.walletJson(*u)};
            }},
        {"POST", QStringLiteral("/api/xp/spend"), true, [](B &b, R r, User *u) { return b.spendXp(r, *u); }},
        {"POST", QStringLiteral("/api/xp/ad-reward"), true, [](B &b, R r, User *u) { return b.adReward(r, *u); }},
        {"POST", QStringLiteral("/api/rules"), true, [](B &b, R r, User *u) { return b.saveRule(r, *u); }},
        {"DELETE", QStringLiteral("/api/rules/*"), true, [](B &b, R r, User *u) { return b.deleteRule(r, *u); }},
        {"POST", QStringLiteral("/v1/token"), false, [](B &b, R r, User *) { return b.token(r); }},
        {"POST", QStringLiteral("/v1/custom-token"), false, [](B &b, R r, User *) { return b.customTokenSignIn(r); }},
    };
}

// Signs in with an ID token handed out by token or customTokenSignIn. The token must belong to the
// uid named in the body; the account is then found by that uid, or created when the request asks
// for it.
TestBackend::Reply TestBackend::firebaseLogin(const BackendRequest &request)
{
    const Json body = request.json();
    const QString uid = field(body, "firebaseUid");
    // An unknown ID token looks up as an empty string, which would equal an absent firebaseUid.
    // The isEmpty test stops that pair from passing as a match.
    if (m_idTokens.value(field(body, "idToken")) != uid || uid.isEmpty())
        return error(401, "The identity token is not valid.", "INVALID_ID_TOKEN");
    User *user = nullptr;
    for (auto &[id, candidate] : m_users) {
        // Accounts without an identity hold no value here and never equal a uid. Deleted accounts
        // are matched too, so their owner gets the 410 below and not a fresh account under the
        // same identity.
        if (candidate.firebaseUid == uid)
            user = &candidate;
    }
    if (!user) {
        // Without createIfMissing nothing is stored, and the client learns from the 404 that the
        // identity has no account yet.
        if (!json::readBool(body, "createIfMissing"))
            return error(404, "No account for this identity.", "USER_NOT_FOUND");
        User created;
        // The counter is shared with the session ids, so numbers are not consecutive within one
        // kind: user "u1" may be followed by session "s2" and user "u3".
        created.id = QStringLiteral("u%1").arg(m_nextId++);
        created.firebaseUid = uid;
        created.email = field(body, "email");
        created.name = field(body, "name").isEmpty() ? QStringLiteral("User") : field(body, "name");
        // An account made from an identity skips the e-mail code step.
        created.verified = true;
        m_users[created.id] = created;
        // Points at the stored copy, not at the local one that goes out of scope. Nodes of a
        // std::map stay where they are, so the pointer outlives later insertions.
        user = &m_users[created.id];
    }
    if (user->deleted)
        return error(410, "This account was deleted.", "ACCOUNT_DELETED");
    return {200, Json{{"token", json::str(newToken(*user))}, {"user", userJson(*user)}}};
}

TestBackend::Reply TestBackend::me(User &user)
{
    return {200, Json{{"user", userJson(user)}}};
}

// Stores an unverified account and issues its first code; no session is given yet. The client gets
// one from verifySignupCode, which asks for the same password again.
TestBackend::Reply TestBackend::registerAccount(const BackendRequest &request)
{
    const Json body = request.json();
    const QString email = field(body, "email").trimmed();
    if (!plausibleEmail(email))
        return error(400, "Enter a valid e-mail address.", "INVALID_EMAIL");
    if (field(body, "password").size() < 6)
        return error(400, "Use at least 6 characters for the password.", "WEAK_PASSWORD");
    // Only a verified account blocks the address. A sign-up that was never confirmed can be
    // repeated, which the copy below handles.
    if (User *existing = userByEmail(email); existing && existing->verified)
        return error(409, "An account already exists for this e-mail address.", "EMAIL_IN_USE");
    User user;
    // Starting from the existing record keeps its id, so the assignment to m_users replaces that
    // account and does not add a second one for the address. The new password and name take the
    // place of the old.
    if (User *existing = userByEmail(email))
        user = *existing;
    else
        user.id = QStringLiteral("u%1").arg(m_nextId++);
    user.email = email;
    user.password = field(body, "password");
    user.name = field(body, "name").isEmpty() ? QStringLiteral("User") : field(body, "name");
    m_users[user.id] = user;
    issueCode(m_signupCodes, email, "sign-up");
    return {201, Json{{"status", "code_sent"}, {"retryAfter", 60}}};
}

// An unknown address, a deleted account and a wrong password all give the same 401. The verified
// check comes after the password check, so the 403 goes only to someone who gave the right
// password.
TestBackend::Reply TestBackend::login(const BackendRequest &request)
{
    const Json body = request.json();
    User *user = userByEmail(field(body, "email"));
    if (!user || user->deleted || user->password != field(body, "password"))
        return error(401, "Incorrect e-mail or password.", "INVALID_CREDENTIALS");
    if (!user->verified)
        return {403,
            Json{{"error", "Confirm your e-mail address first."}, {"code", "EMAIL_NOT_VERIFIED"},
                {"email", json::str(user->email)}}};
    return {200, signedInReply(*user)};
}

TestBackend::Reply TestBackend::sendSignupCode(const BackendRequest &request)
{
    const Json body = request.json();
    User *user = userByEmail(field(body, "email"));
    if (!user || user->password != field(body, "password"))
        return error(401, "Incorrect e-mail or password.", "INVALID_CREDENTIALS");
    // Answered before the waiting time is looked at, so a verified account is told so at once and
    // no code is issued for it.
    if (user->verified)
        return {200, Json{{"status", "already_verified"}}};
    if (const std::optional<Reply> wait = tooSoon(m_signupCodes, user->email))
        return *wait;
    issueCode(m_signupCodes, user->email, "sign-up");
    return {200, Json{{"status", "sent"}, {"retryAfter", 60}}};
}

// Confirms the address and signs in with one request. The password is checked before the code, so
// a request with a wrong password never reaches checkCode.
TestBackend::Reply TestBackend::verifySignupCode(const BackendRequest &request)
{
    const Json body = request.json();
    User *user = userByEmail(field(body, "email"));
    if (!user || user->password != field(body, "password"))
        return error(401, "Incorrect e-mail or password.", "INVALID_CREDENTIALS");
    if (const std::optional<Reply> refused = checkCode(m_signupCodes, user->email, field(body, "code")))
        return *refused;
    // Removes the code once it has served, so it cannot confirm a second time. The key is the
    // lower-cased address; the address as typed at sign-up could miss the entry.
    m_signupCodes.erase(user->email.toLower());
    user->verified = true;
    return {200, signedInReply(*user)};
}

TestBackend::Reply TestBackend::sendResetCode(const BackendRequest &request)
{
    const QString email = field(request.json(), "email").trimmed();
    if (const std::optional<Reply> wait = tooSoon(m_resetCodes, email))
        return *wait;
    // Unknown addresses get the same answer, so the endpoint does not tell who has an account.
    if (userByEmail(email))
        issueCode(m_resetCodes, email, "password reset");
    return {200, Json{{"status", "sent"}, {"retryAfter", 60}}};
}

// Only checks the code and does not erase it, because completeReset checks the same code again
// when the new password arrives.
TestBackend::Reply TestBackend::verifyResetCode(const BackendRequest &request)
{
    const Json body = request.json();
    if (const std::optional<Reply> refused = checkCode(m_resetCodes, field(body, "email"), field(body, "code")))
        return *refused;
    return {200, Json{{"status", "verified"}}};
}

TestBackend::Reply TestBackend::completeReset(const BackendRequest &request)
{
    const Json body = request.json();
    const QString email = field(body, "email");
    if (const std::optional<Reply> refused = checkCode(m_resetCodes, email, field(body, "code")))
        return *refused;
    // Comes before anything is changed or erased here: after a password that is too short the code
    // is still stored, and the client can send a longer one with it.
    if (field(body, "password").size() < 6)
        return error(400, "Use at least 6 characters for the password.", "WEAK_PASSWORD");
    User *user = userByEmail(email);
    if (!user)
        return error(400, "No code was sent to this address. Ask for a new one.", "NO_CODE");
    user->password = field(body, "password");
    // The code went to the address, so using it confirms the address as well. An account whose
    // sign-up was never finished can sign in after a reset.
    user->verified = true;
    m_resetCodes.erase(email.toLower());
    return {200, Json{{"status", "password_changed"}}};
}

// Only the name keeps its old value when the request leaves it out. The age is overwritten with
// whatever was read, and the improvements fall back to an empty array, so a repeated onboarding
// must send them again.
TestBackend::Reply TestBackend::onboarding(const BackendRequest &request, User &user)
{
    const Json body = request.json();
    user.name = field(body, "name").isEmpty() ? user.name : field(body, "name");
    user.age = field(body, "age");
    user.improvements = body.is_object() && body.contains("improvements") ? body["improvements"] : Json::array();
    user.onboarded = true;
    return {200, Json{{"user", userJson(user)}}};
}

TestBackend::Reply TestBackend::deleteAccount(User &user)
{
    // The record is marked and kept, not removed: login needs it to refuse with 401 and
    // firebaseLogin to answer 410.
    user.deleted = true;
    const bool hadIdentity = user.firebaseUid.has_value();
    // Takes the identity's refresh token away with it, so token answers INVALID_REFRESH_TOKEN from
    // then on. The uid stays on the user, where firebaseLogin still finds it. A uid that is not in
    // the map is simply not erased.
    if (hadIdentity)
        m_google.erase(*user.firebaseUid);
    return {200, Json{{"deleted", true}, {"firebaseSignIn", hadIdentity ? "deleted" : "not_found"}}};
}

TestBackend::Reply TestBackend::startSession(const BackendRequest &request, User &user)
{
    // The client's object is kept as sent, with the members below written over it. An id, start
    // time or completion flag in the request therefore has no effect.
    Json session = request.json();
    if (!session.is_object())
        return error(400, "The body is not a JSON object.", "BAD_REQUEST");
    const QString id = QStringLiteral("s%1").arg(m_nextId++);
    session["id"] = json::str(id);
    // Milliseconds are written because countedMinutes and weeklyProgress parse the time back in
    // this same format.
    session["startedAt"] = json::str(Clock::now().toUTC().toString(Qt::ISODateWithMs));
    session["isCompleted"] = false;
    session["blockedAttempts"] = 0;
    m_sessions[user.id][id] = session;
    return {201, Json{{"session", session}}};
}

// Ends a session, and may be called more than once for the same one. The end time and counted
// minutes are fixed by the first call, while the credit and the early-end penalty each have their
// own check against the stored session.
TestBackend::Reply TestBackend::completeSession(const BackendRequest &request, User &user)
{
    const Json body = request.json();
    auto &sessions = m_sessions[user.id];
    const auto found = sessions.find(field(body, "sessionId"));
    if (found == sessions.end())
        return error(404, "No such session.", "NOT_FOUND");
    Json &session = found->second;
    // Must be worked out before isCompleted is overwritten below, since it compares the request
    // with the stored state. A completion that is sent again finds the flag set and earns nothing.
    const bool credit = json::readBool(body, "isCompleted") && !json::readBool(session, "isCompleted");
    // However it ends, early and uncredited too, a session lasted from its start to its first end.
    if (field(session, "completedAt").isEmpty()) {
        const QDateTime completedAt = Clock::now().toUTC();
        session["completedAt"] = json::str(completedAt.toString(Qt::ISODateWithMs));
        // Replaces the planned length by the counted one, which the credit below, the history and
        // the weekly chart then read. A later call skips this block; otherwise the counted minutes
        // would be taken for the plan.
        session["durationMinutes"] = countedMinutes(session, json::readBool(body, "isCompleted"), completedAt);
    }
    session["isCompleted"] = json::readBool(body, "isCompleted");
    if (credit) {
        const int minutes = int(json::readInt(session, "durationMinutes"));
        // The amount is the client's own figure; the back end decides only whether it is credited.
        const int earned = int(json::readInt(body, "xpEarned"));
        user.totalXp += earned;
        user.totalVorezMin += minutes;
        addXpHistory(user, "earn_vorez", QString::number(minutes) + QStringLiteral(" min"), earned);
    }
    // What the app promises for an early end, so the streak and XP it re-reads afterwards agree.
    if (json::readBool(body, "emergencyExit") && !json::readBool(session, "emergencyExit")) {
        // The mark on the session makes the penalty apply once, however often the end is reported.
        // It does not depend on the credit. An account with 100 XP drops to 50, one with 30 to 0
        // and not below.
        session["emergencyExit"] = true;
        user.totalXp = std::max(0, user.totalXp - emergencyExitXp);
        user.streakDays = 0;
    }
    return {200, Json{{"credited", credit}, {"user", userJson(user)}}};
}

TestBackend::Reply TestBackend::sessionHistory(User &user)
{
    Json list = Json::array();
    // The map is ordered by id as text, so "s10" comes before "s2". The list is not in order of
    // start time.
    for (const auto &[id, session] : m_sessions[user.id])
        list.push_back(session);
    return {200, Json{{"sessions", list}}};
}

// Adds up the completed sessions of the last seven days, with days cut at the client's midnight.
// totalMinutes is the account's running total and not the sum of the seven values.
TestBackend::Reply TestBackend::weeklyProgress(const BackendRequest &request, User &user)
{
    const int offset = QUrlQuery(request.query).queryItemValue(QStringLiteral("tzOffsetMinutes")).toInt();
    // Shifting the UTC time by the offset makes its date the client's date. With an offset of 120,
    // Monday 23:30 UTC becomes Tuesday 01:30, so today is Tuesday. A missing or unreadable offset
    // counts as 0.
    const QDate today = Clock::now().toUTC().addSecs(offset * 60LL).date();
    Json daily = Json::array({0, 0, 0, 0, 0, 0, 0}); // oldest first, today last
    for (const auto &[id, session] : m_sessions[user.id]) {
        if (!json::readBool(session, "isCompleted"))
            continue;
        const QDateTime started = QDateTime::fromString(field(session, "startedAt"), Qt::ISODateWithMs);
        // The start gets the same shift as today, or the two dates would not compare. In the
        // example, a session started Monday 21:00 UTC falls on Monday 23:00, one day ago, and goes
        // to index 6 - 1 = 5. Starts older than six days are left out.
        const qint64 daysAgo = started.toUTC().addSecs(offset * 60LL).date().daysTo(today);
        if (daysAgo >= 0 && daysAgo <= 6)
            daily[std::size_t(6 - daysAgo)]
                = daily[std::size_t(6 - daysAgo)].get<int>() + int(json::readInt(session, "durationMinutes"));
    }
    return {200,
        Json{{"tzOffsetMinutes", offset}, {"totalMinutes", user.totalVorezMin}, {"streakDays", user.streakDays},
            {"dailyMinutes", daily}}};
}

TestBackend::Reply TestBackend::brainLog(const BackendRequest &request, User &user)
{
    Json log = request.json();
    if (!log.is_object())
        return error(400, "The body is not a JSON object.", "BAD_REQUEST");
    const QString eventId = field(log, "clientEventId");
    // A log that was sent again is answered with 201 like the first, so the client can count it as
    // delivered, but it earns nothing and is not stored twice. The set of ids is shared by all
    // accounts and with adReward.
    if (!eventId.isEmpty() && m_clientEventIds.contains(eventId))
        return {201, Json{{"xpGained", 0}, {"duplicate", true}}};
    m_clientEventIds.insert(eventId);
    // A log without its own amount earns 5.
    const int xp = int(json::readInt(log, "xpEarned", 5));
    user.totalXp += xp;
    addXpHistory(user, fromDailyChallenge(log) ? "earn_challenge" : "earn_game", field(log, "gameType"), xp);
    log["createdAt"] = json::str(Clock::now().toUTC().toString(Qt::ISODateWithMs));
    // The entry starts out null, and push_back turns a null value into an array.
    m_brainLogs[user.id].push_back(log);
    return {201, Json{{"xpGained", xp}}};
}

TestBackend::Reply TestBackend::logInterception(const BackendRequest &request, User &user)
{
    const Json log = request.json();
    // The feed shows each logged interception, whatever action was taken; only the type and the
    // app name are kept.
    m_feed[user.id].push_back(Json{{"type", "interception"}, {"appName", json::str(field(log, "appName"))}});
    // A blocked attempt during a session counts for it, as the device counts it, also when its log
    // comes after the session's end (sent again from the offline queue).
    if (field(log, "actionTaken") == u"interception_shown") {
        auto &sessions = m_sessions[user.id];
        // Looks only among this user's sessions. A log with no session id or an unknown one
        // changes no count and still gets its 201.
        if (const auto found = sessions.find(field(log, "sessionId")); found != sessions.end())
            found->second["blockedAttempts"] = json::readInt(found->second, "blockedAttempts") + 1;
    }
    return {201, Json{{"ok", true}}};
}

// Only "double_xp" changes the balance. Other reward types are accepted with 201 and have no
// effect.
TestBackend::Reply TestBackend::interceptionReward(const BackendRequest &request, User &user)
{
    if (field(request.json(), "rewardType") == QStringLiteral("double_xp")) {
        user.totalXp += 20;
        return {200, Json{{"xpGranted", 20}}};
    }
    return {201, Json{{"ok", true}}};
}

// Checks in order that the item is for sale, not yet owned and affordable; nothing is changed
// until all three hold. The 409 and 402 carry the wallet, so the client can correct its figures
// without another request.
TestBackend::Reply TestBackend::spendXp(const BackendRequest &request, User &user)
{
    const QString item = field(request.json(), "item");
    const std::optional<int> price = priceOf(item);
    if (!price)
        return error(400, "This item is not for sale.", "NOT_FOR_SALE");
    // An array's contains() looks for an object key, never an element.
    if (std::find(user.owned.begin(), user.owned.end(), Json(json::str(item))) != user.owned.end())
        return {409, Json{{"error", "Already owned."}, {"code", "ALREADY_OWNED"}, {"wallet", walletJson(user)}}};
    // What can be spent is the total earned less what was spent: with 100 and 30 it is 70, so a
    // price of 80 is refused and one of 70 goes through.
    if (user.totalXp - user.xpSpent < *price)
        return {402, Json{{"error", "Not enough XP."}, {"code", "NOT_ENOUGH_XP"}, {"wallet", walletJson(user)}}};
    // Spending raises xpSpent and leaves totalXp alone, so a purchase does not lower the total
    // earned. The history gets the price as a negative amount.
    user.xpSpent += *price;
    user.owned.push_back(json::str(item));
    addXpHistory(user, "spend", item, -*price);
    return {200, Json{{"wallet", walletJson(user)}}};
}

TestBackend::Reply TestBackend::adReward(const BackendRequest &request, User &user)
{
    const QString eventId = field(request.json(), "clientEventId");
    // A repeated event and a used-up allowance both give a normal 200 with 0 XP. The counter is 0
    // to 4 for the five rewards that are granted; at 5 the next one is refused, and its event id
    // is not recorded.
    if (m_clientEventIds.contains(eventId) || user.videoRewards >= videoRewardsPerDay)
        return {200, Json{{"xpGranted", 0}, {"wallet", walletJson(user)}}};
    m_clientEventIds.insert(eventId);
    user.totalXp += videoXp;
    ++user.videoRewards;
    addXpHistory(user, "earn_ad", QStringLiteral("video"), videoXp);
    return {200, Json{{"xpGranted", videoXp}, {"wallet", walletJson(user)}}};
}

TestBackend::Reply TestBackend::saveRule(const BackendRequest &request, User &user)
{
    const Json rule = request.json();
    if (!rule.is_object() || field(rule, "id").isEmpty())
        return error(400, "A rule needs an id.", "BAD_REQUEST");
    // Stores the rule as sent under its id, replacing an earlier one with the same id. Creating
    // and changing a rule are thus the same request, and both answer 201.
    m_rules[user.id][field(rule, "id")] = rule;
    return {201, Json{{"rule", rule}}};
}

TestBackend::Reply TestBackend::deleteRule(const BackendRequest &request, User &user)
{
    const QString id = request.segments.last();
    if (m_rules[user.id].erase(id) == 0)
        return error(404, "No such rule.", "NOT_FOUND");
    return {200, Json{{"deleted", true}}};
}

// Trades a refresh token for a new ID token, as the identity service does. The API key is read
// from the query and the rest from the form-encoded body; the key only has to be present.
TestBackend::Reply TestBackend::token(const BackendRequest &request)
{
    auto refusal = [](const QString &message) {
        return Reply{400, Json{{"error", {{"code", 400}, {"message", json::str(message)}}}}};
    };
    if (QUrlQuery(request.query).queryItemValue(QStringLiteral("key")).isEmpty())
        return refusal(QStringLiteral("API_KEY_INVALID"));
    const QUrlQuery form(QString::fromUtf8(request.body));
    if (form.queryItemValue(QStringLiteral("grant_type")) != QStringLiteral("refresh_token"))
        return refusal(QStringLiteral("INVALID_GRANT_TYPE"));
    // Fully decoded, because the comparison below is with the plain stored token and the form may
    // carry it percent-encoded.
    const QString refresh = form.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded);
    for (auto &[uid, identity] : m_google) {
        if (identity.refreshToken != refresh)
            continue;
        // Checked before the token is renewed, so a refused identity keeps the refresh token it
        // had.
        if (!identity.refusal.isEmpty())
            return refusal(identity.refusal);
        // Each refresh token works once. The loop variable is a reference, so the new value lands
        // in m_google, and the client must keep the one from this reply for its next call.
        identity.refreshToken = QStringLiteral("grt_") + SecureRandom::hexId(16);
        const QString idToken = QStringLiteral("idt_") + SecureRandom::hexId(16);
        // The entry that firebaseLogin later compares with the uid the client claims.
        m_idTokens.insert(idToken, uid);
        return {200,
            Json{{"id_token", json::str(idToken)}, {"user_id", json::str(uid)},
                {"refresh_token", json::str(identity.refreshToken)}, {"expires_in", "3600"}}};
    }
    return refusal(QStringLiteral("INVALID_REFRESH_TOKEN"));
}

// The identity service's sign-in with a custom token that an e-mail sign-in handed out: each token
// signs in once, as the identity linked to that account.
TestBackend::Reply TestBackend::customTokenSignIn(const BackendRequest &request)
{
    // take removes the token while reading it, which is what makes it single use; it is gone even
    // when the account turns out to be deleted. An unknown or used token gives an empty user id.
    const QString userId = m_customTokens.take(field(request.json(), "token"));
    User *user = userById(userId);
    if (!user || user->deleted)
        return Reply{400, Json{{"error", {{"code", 400}, {"message", "INVALID_CUSTOM_TOKEN"}}}}};
    // The account has an identity from its first sign-in with a custom token on.
    if (!user->firebaseUid)
        user->firebaseUid = QStringLiteral("cid_") + SecureRandom::hexId(12);
    const QString idToken = QStringLiteral("idt_") + SecureRandom::hexId(16);
    m_idTokens.insert(idToken, *user->firebaseUid);
    return {200,
        Json{{"id_token", json::str(idToken)}, {"user_id", json::str(*user->firebaseUid)},
            {"email", json::str(user->email)}, {"display_name", json::str(user->name)}}};
}
