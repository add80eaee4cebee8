/*
 * A back end held in memory that answers an app's HTTP requests on loopback. Each request handled
 * is first recorded and announced; then a scripted reply is used if one fits, and otherwise the
 * route table produces the answer from the stored users, tokens and codes. Answers can be delayed,
 * withheld or held until released. The methods at the end let a test set up or change that state
 * directly, without going through the routes. Accounts, tokens and codes last as long as the
 * object.
 */
#include "test_backend.h"

#include "clock.h"
#include "security/secure_random.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QTimer>
#include <QUrl>
#include <utility>

// Names are compared without regard to case, and the first match wins if a header is repeated.
std::optional<QByteArray> BackendRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

Json BackendRequest::json() const
{
    // A body that does not parse becomes a null value, so a route can't tell it from a literal
    // null.
    return json::parse(body).value_or(Json());
}

namespace {

// How scripted and held answers name a request: "METHOD path".
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

// Segments arrive percent-encoded; each is decoded on its own so an encoded "/" stays inside it.
QStringList decodedSegments(const QUrl &url)
{
    QStringList decoded;
    // Empty parts are skipped, so "/a//b/" and "/a/b" give the same segments.
    for (const QString &segment : url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        decoded.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return decoded;
}

TestBackend::Reply error(int status, const char *text, const char *code)
{
    return {status, Json{{"error", text}, {"code", code}}};
}

} // namespace

TestBackend::TestBackend(QObject *parent)
    : QAbstractHttpServer(parent)
{ }

bool TestBackend::listenOn(quint16 port)
{
    // listen() returns the port really taken, which matters when 0 asked for any free one, and 0
    // when it fails.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QString TestBackend::rootUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString TestBackend::baseUrl() const
{
    return rootUrl() + QStringLiteral("/api");
}

QList<BackendRequest> TestBackend::requestsTo(const QString &path) const
{
    QList<BackendRequest> found;
    for (const BackendRequest &request : m_requests) {
        // Compares the decoded path without its query, which is recorded separately.
        if (request.path == path)
            found.append(request);
    }
    return found;
}

void TestBackend::script(const QByteArray &method, const QString &path, ScriptedReply reply)
{
    m_scripts.append({routeKey(method, path), std::move(reply)});
}

void TestBackend::holdAnswers(const QByteArray &method, const QString &path)
{
    m_held.insert(routeKey(method, path));
}

void TestBackend::releaseHeld()
{
    // Holding stops first, so requests that arrive from here on are answered directly.
    stopHolding();
    // The list is emptied before the first answer goes out, so the loop runs over its own copy and
    // no responder can be used twice.
    const auto held = std::exchange(m_heldAnswers, {});
    for (const auto &[responder, reply] : held)
        answer(std::move(*responder), reply);
}

bool TestBackend::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QStringList segments = decodedSegments(request.url());
    BackendRequest recorded{methodName(request.method()), QLatin1Char('/') + segments.join(QLatin1Char('/')),
        request.url().query(), request.headers(), request.body(), segments};
    // Recorded and announced before any answer, so a test can react to requests that are never
    // answered.
    m_requests.append(recorded);
    Q_EMIT requestReceived();
    // A responder can be moved but not copied. The shared pointer lets a timer or a list keep it
    // after this method returns.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));

    const QString key = routeKey(recorded.method, recorded.path);
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        if (m_scripts[i].first != key)
            continue;
        // Copied because removeAt below destroys the entry.
        const ScriptedReply scripted = m_scripts[i].second;
        // With times = 2 the first request leaves 1 and the second removes the entry. Scripts for
        // the same route are used in the order they were added.
        if (--m_scripts[i].second.times <= 0)
            m_scripts.removeAt(i);
        if (scripted.noAnswer) {
            // Kept without being written to, so the request stays open and the client has to deal
            // with the silence.
            m_unanswered.append(responder);
        } else if (scripted.delayMs > 0) {
            // With `this` as context, the timer does not fire once the back end is gone.
            QTimer::singleShot(scripted.delayMs, this, [this, responder, scripted] {
                answer(std::move(*responder), {scripted.status, scripted.body});
            });
        } else {
            answer(std::move(*responder), {scripted.status, scripted.body});
        }
        // A scripted request never reaches dispatch, so it changes no stored state, and holding
        // does not apply to it.
        return true;
    }
    if (recorded.method == "GET"
        && (recorded.path == QStringLiteral("/terms") || recorded.path == QStringLiteral("/privacy"))) {
        const QByteArray page = "<html><body><p>Stand-in back end: no terms or policy of its own.</p></body></html>";
        responder->write(page, "text/html");
        return true;
    }
    // Runs at once even for held routes: the state has already changed while the client still
    // waits for its answer.
    const Reply reply = dispatch(recorded);
    if (m_held.contains(key))
        m_heldAnswers.append({responder, reply});
    else
        answer(std::move(*responder), reply);
    return true;
}

void TestBackend::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

void TestBackend::answer(QHttpServerResponder &&responder, const Reply &reply)
{
    // A null body is sent as no bytes at all, not as the text "null".
    const QByteArray body = reply.body.is_null() ? QByteArray() : json::dump(reply.body).toUtf8();
    responder.write(body, "application/json", QHttpServerResponder::StatusCode(reply.status));
}

TestBackend::Reply TestBackend::dispatch(const BackendRequest &request)
{
    // The first entry that fits wins, so a fixed path has to stand before a "*" pattern that would
    // also match it. A "*" stands for exactly one segment, because the lengths must agree.
    for (const RouteEntry &entry : routes()) {
        if (entry.method != request.method)
            continue;
        const QStringList pattern = entry.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pattern.size() != request.segments.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i)
            matches = pattern[i] == QStringLiteral("*") || pattern[i] == request.segments[i];
        if (!matches)
            continue;
        User *user = nullptr;
        if (entry.needsSession) {
            const QByteArray authorization = request.header("Authorization").value_or(QByteArray());
            // Cuts off the 7 characters of "Bearer ". The result is used only if the prefix check
            // on the next line passes.
            const QString bearer = QString::fromUtf8(authorization).mid(7);
            if (!authorization.startsWith("Bearer ") || !m_tokens.contains(bearer))
                return error(401, "Sign in to continue.", "UNAUTHORIZED");
            // An unknown or expired token gives 401, while a good token of a deleted account gives
            // 410, so a client can tell the two apart.
            user = userById(m_tokens.value(bearer));
            if (!user || user->deleted)
                return error(410, "This account was deleted.", "ACCOUNT_DELETED");
        }
        // `user` is null for routes that need no session, even if the request carries a token.
        return entry.route(*this, request, user);
    }
    return error(404, "No such endpoint.", "NOT_FOUND");
}

// Deleted accounts are found too, since deletion only sets a flag; callers must check it. Only the
// argument is trimmed, not the stored address.
TestBackend::User *TestBackend::userByEmail(const QString &email)
{
    for (auto &[id, user] : m_users) {
        if (user.email.compare(email.trimmed(), Qt::CaseInsensitive) == 0)
            return &user;
    }
    return nullptr;
}

TestBackend::User *TestBackend::userById(const QString &id)
{
    const auto found = m_users.find(id);
    return found == m_users.end() ? nullptr : &found->second;
}

Json TestBackend::userJson(const User &user) const
{
    return Json{{"id", json::str(user.id)}, {"email", json::str(user.email)}, {"name", json::str(user.name)},
        {"streakDays", user.streakDays}, {"totalVorezMin", user.totalVorezMin}, {"totalXp", user.totalXp},
        {"xpSpent", user.xpSpent}, {"age", user.age ? Json(json::str(*user.age)) : Json()},
        {"improvements", user.improvements}, {"isOnboarded", user.onboarded}};
}

const QList<TestBackend::XpShopItem> &TestBackend::xpShop()
{
    static const QList<XpShopItem> items = {
        {"streak_freeze", "Streak freeze", 50, "perk", 24},
        {"emergency_pass", "Emergency pass", 30, "perk", 0},
        {"bonus_round", "Bonus round", 40, "perk", 24},
        {"theme_midnight", "Midnight theme", 200, "cosmetic", 0},
    };
    return items;
}

Json TestBackend::walletJson(const User &user) const
{
    Json catalog = Json::array();
    for (const XpShopItem &item : xpShop()) {
        Json entry{{"id", item.id}, {"title", item.title}, {"price", item.price}, {"kind", item.kind}};
        if (item.durationHours > 0)
            entry["durationHours"] = item.durationHours;
        catalog.push_back(entry);
    }
    // The balance is derived, not stored: 300 earned and 120 spent leave 180. The number of video
    // rewards left never drops below zero.
    return Json{{"balance", user.totalXp - user.xpSpent}, {"lifetime", user.totalXp}, {"spent", user.xpSpent},
        {"adXp", videoXp}, {"adXpLeftToday", std::max(0, videoRewardsPerDay - user.videoRewards)}, {"catalog", catalog},
        {"history", user.xpHistory}, {"owned", user.owned}};
}

void TestBackend::addXpHistory(User &user, const char *kind, const QString &item, int amount)
{
    // Inserted at the front, so the history reads newest first. The time comes from Clock, unlike
    // the code times below, which use the system clock.
    user.xpHistory.insert(user.xpHistory.begin(),
        Json{{"kind", kind}, {"item", json::str(item)}, {"amount", amount},
            {"at", json::str(Clock::now().toUTC().toString(Qt::ISODateWithMs))}});
}

QString TestBackend::newToken(const User &user)
{
    // Earlier tokens stay valid, so one user can have several sessions.
    const QString token = QStringLiteral("tok_") + SecureRandom::hexId(16);
    m_tokens.insert(token, user.id);
    return token;
}

Json TestBackend::signedInReply(const User &user)
{
    const QString customToken = QStringLiteral("ctk_") + SecureRandom::hexId(16);
    m_customTokens.insert(customToken, user.id);
    return Json{
        {"token", json::str(newToken(user))}, {"user", userJson(user)}, {"firebaseToken", json::str(customToken)}};
}

std::optional<TestBackend::Reply> TestBackend::tooSoon(const std::map<QString, Code> &codes, const QString &email) const
{
    const auto found = codes.find(email.toLower());
    if (found == codes.end())
        return std::nullopt;
    // Rounds down to whole seconds: after 59,999 ms the count is 59 and retryAfter is 1, and at
    // 60,000 ms a new code is allowed.
    const qint64 waited = (QDateTime::currentMSecsSinceEpoch() - found->second.issuedMs) / 1000;
    if (waited >= 60)
        return std::nullopt;
    return Reply{429,
        Json{{"error", "Please wait before asking for another code."}, {"code", "TOO_SOON"},
            {"retryAfter", 60 - waited}}};
}

// Does not check the waiting time itself; that is what tooSoon is for, and it has to be asked
// first, because a new code overwrites the old issue time.
std::optional<TestBackend::Code> TestBackend::issueCode(
    std::map<QString, Code> &codes, const QString &email, const char *purpose)
{
    // Padded to six digits, so 42 becomes "000042". The wrong attempts start again at zero.
    const Code code{QStringLiteral("%1").arg(SecureRandom::below(1'000'000), 6, 10, QLatin1Char('0')),
        QDateTime::currentMSecsSinceEpoch(), 0};
    codes[email.toLower()] = code;
    // One entry per address across all purposes, so lastCode returns the newest whichever map it
    // went into.
    m_lastCodes.insert(email.toLower(), code.code);
    // A person trying the program reads the code here.
    qInfo().noquote()
        << QStringLiteral("[test back end] %1 code for %2: %3").arg(QLatin1String(purpose), email, code.code);
    return code;
}

// No value means the code is right. It is not removed here, so it stays usable until it expires
// unless the caller erases it.
std::optional<TestBackend::Reply> TestBackend::checkCode(
    std::map<QString, Code> &codes, const QString &email, const QString &code)
{
    const auto found = codes.find(email.toLower());
    if (found == codes.end())
        return error(400, "No code was sent to this address. Ask for a new one.", "NO_CODE");
    // 10 * 60 * 1000 is 600,000 ms; a code exactly that old still passes.
    if (QDateTime::currentMSecsSinceEpoch() - found->second.issuedMs > 10 * 60 * 1000)
        return error(400, "This code has expired. Ask for a new one.", "EXPIRED");
    // Tested before the comparison, so after five wrong tries even the right code is refused.
    if (found->second.wrongAttempts >= 5)
        return error(400, "Too many wrong codes. Ask for a new one.", "TOO_MANY_ATTEMPTS");
    if (found->second.code != code.trimmed()) {
        ++found->second.wrongAttempts;
        return error(400, "That code is not right.", "WRONG_CODE");
    }
    return std::nullopt;
}

std::optional<QString> TestBackend::lastCode(const QString &email) const
{
    const auto found = m_lastCodes.constFind(email.toLower());
    return found == m_lastCodes.cend() ? std::nullopt : std::optional<QString>(*found);
}

void TestBackend::addVerifiedUser(const QString &email, const QString &password, const QString &name)
{
    User user;
    user.id = QStringLiteral("u%1").arg(m_nextId++);
    user.email = email;
    user.password = password;
    user.name = name;
    user.verified = true;
    m_users[user.id] = user;
}

QString TestBackend::addGoogleIdentity(const QString &uid, const QString &email, const QString &name)
{
    const QString refresh = QStringLiteral("grt_") + SecureRandom::hexId(16);
    m_google[uid] = GoogleIdentity{uid, email, name, refresh, {}};
    return refresh;
}

void TestBackend::refuseGoogleIdentity(const QString &uid, const QString &message)
{
    // Creates an entry if the uid is unknown, so a refusal can be set for an identity that was
    // never added.
    m_google[uid].refusal = message;
}

void TestBackend::expireTokens()
{
    // Only session tokens go; custom tokens remain. The next request with an old token gets 401.
    m_tokens.clear();
}

void TestBackend::deleteAccountOf(const QString &email)
{
    // Tokens are kept on purpose, because dispatch needs them to answer 410 instead of 401.
    if (User *user = userByEmail(email))
        user->deleted = true;
}

QString TestBackend::issueToken(const QString &email)
{
    User *user = userByEmail(email);
    return user ? newToken(*user) : QString();
}

void TestBackend::setXpBalance(const QString &email, int balance)
{
    // Raises or lowers the lifetime total and leaves the spent amount alone: with 80 spent, a
    // balance of 50 sets the total to 130.
    if (User *user = userByEmail(email))
        user->totalXp = user->xpSpent + balance;
}

int TestBackend::xpOf(const QString &email) const
{
    // Returns the lifetime total, not the balance, and 0 for an unknown address. The address is
    // not trimmed here, unlike in userByEmail.
    for (const auto &[id, user] : m_users) {
        if (user.email.compare(email, Qt::CaseInsensitive) == 0)
            return user.totalXp;
    }
    return 0;
}
