#pragma once

#include "json.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// One request as it arrived: method, path (decoded), query, headers, body.
struct BackendRequest
{
    QByteArray method;
    QString path;
    QString query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QStringList segments; // decoded one by one, so an encoded "/" stays inside its segment

    std::optional<QByteArray> header(const QByteArray &name) const;
    Json json() const; // the body decoded; null when it is not JSON
};

// A scripted answer that takes the place of the real one for the next matching requests.
struct ScriptedReply
{
    int status = 200;
    Json body = Json::object();
    int delayMs = 0;
    bool noAnswer = false; // keep the connection open and never answer
    int times = 1; // how many matching requests it answers
};

// A stand-in for the maker's back end, written from what the client sends and reads. It keeps
// users, tokens, sessions, logs, rules and the XP wallet in memory, serves the identity service's
// token endpoint, prints e-mail codes to its log, records every request and lets tests script
// failures.
class TestBackend final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        Json body = Json::object();
    };

    // What the XP wallet can buy.
    struct XpShopItem
    {
        const char *id;
        const char *title;
        int price;
        const char *kind;
        int durationHours; // 0: lasts
    };
    static const QList<XpShopItem> &xpShop();
    static constexpr int videoXp = 10;
    static constexpr int emergencyExitXp = 50; // taken by an early end, as is the streak
    static constexpr int videoRewardsPerDay = 5;

    explicit TestBackend(QObject *parent = nullptr);

    // Zero picks a free port. False when the port could not be had.
    bool listenOn(quint16 port);
    quint16 port() const { return m_port; }
    QString baseUrl() const; // ".../api"
    QString rootUrl() const;

    const QList<BackendRequest> &requests() const { return m_requests; }
    QList<BackendRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    // Answers the next requests of that method and path (decoded, without the query) as scripted.
    void script(const QByteArray &method, const QString &path, ScriptedReply reply);
    // Drops every scripted answer not yet used.
    void clearScripts() { m_scripts.clear(); }
    // Keeps the answers to that method and path back, as a slow line would, until releaseHeld; the
    // requests themselves take effect when they arrive.
    void holdAnswers(const QByteArray &method, const QString &path);
    // Holds no answer from now on; those held so far wait for releaseHeld.
    void stopHolding() { m_held.clear(); }
    // Sends every answer held back, in the order the requests came, and holds none from then on.
    void releaseHeld();

    // The last e-mail code issued for an address (sign-up and reset share the log).
    std::optional<QString> lastCode(const QString &email) const;
    // A verified e-mail account, ready to sign in.
    void addVerifiedUser(const QString &email, const QString &password, const QString &name);
    // A Google identity with a refresh token for the token endpoint; gives that token.
    QString addGoogleIdentity(const QString &uid, const QString &email, const QString &name);
    // Makes the token endpoint refuse the identity with this message ("USER_DISABLED", ...).
    void refuseGoogleIdentity(const QString &uid, const QString &message);
    // Expires every bearer token: the next authorised request gets 401.
    void expireTokens();
    // Marks the account deleted: its requests then get 410 "ACCOUNT_DELETED".
    void deleteAccountOf(const QString &email);
    // A session for the account of that e-mail; gives the bearer token.
    QString issueToken(const QString &email);
    int xpOf(const QString &email) const;
    // Sets the wallet's spendable balance of that account; what was spent stays.
    void setXpBalance(const QString &email, int balance);

Q_SIGNALS:
    void requestReceived();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct User
    {
        QString id;
        QString email;
        QString password;
        QString name = QStringLiteral("User");
        std::optional<QString> firebaseUid;
        std::optional<QString> age;
        Json improvements = Json::array();
        bool onboarded = false;
        bool verified = false;
        bool deleted = false;
        int totalXp = 100;
        int xpSpent = 0;
        int streakDays = 1;
        int totalVorezMin = 0;
        Json owned = Json::array();
        Json xpHistory = Json::array(); // newest first
        int videoRewards = 0; // the stand-in's day never ends
    };
    struct Code
    {
        QString code;
        qint64 issuedMs = 0;
        int wrongAttempts = 0;
    };
    // An identity of the identity service: a Google one, or one signed in with a custom token.
    struct GoogleIdentity
    {
        QString uid;
        QString email;
        QString name;
        QString refreshToken;
        QString refusal;
    };
    using Route = std::function<Reply(TestBackend &, const BackendRequest &, User *)>;
    struct RouteEntry
    {
        QByteArray method;
        QString path; // a trailing "/*" takes one more segment
        bool needsSession;
        Route route;
    };

    static QList<RouteEntry> routes();
    Reply dispatch(const BackendRequest &request);
    void answer(QHttpServerResponder &&responder, const Reply &reply);

    User *userByEmail(const QString &email);
    User *userById(const QString &id);
    Json userJson(const User &user) const;
    Json walletJson(const User &user) const;
    void addXpHistory(User &user, const char *kind, const QString &item, int amount);
    QString newToken(const User &user);
    // The reply of a successful e-mail sign-in: a session, the user and a custom token with which
    // the phone form signs in to the identity service as that user.
    Json signedInReply(const User &user);
    std::optional<Code> issueCode(std::map<QString, Code> &codes, const QString &email, const char *purpose);
    std::optional<Reply> tooSoon(const std::map<QString, Code> &codes, const QString &email) const;
    std::optional<Reply> checkCode(std::map<QString, Code> &codes, const QString &email, const QString &code);

    // Endpoints (test_backend_routes.cpp).
    Reply firebaseLogin(const BackendRequest &request);
    Reply me(User &user);
    Reply registerAccount(const BackendRequest &request);
    Reply login(const BackendRequest &request);
    Reply sendSignupCode(const BackendRequest &request);
    Reply verifySignupCode(const BackendRequest &request);
    Reply sendResetCode(const BackendRequest &request);
    Reply verifyResetCode(const BackendRequest &request);
    Reply completeReset(const BackendRequest &request);
    Reply onboarding(const BackendRequest &request, User &user);
    Reply deleteAccount(User &user);
    Reply startSession(const BackendRequest &request, User &user);
    Reply completeSession(const BackendRequest &request, User &user);
    Reply sessionHistory(User &user);
    Reply weeklyProgress(const BackendRequest &request, User &user);
    Reply brainLog(const BackendRequest &request, User &user);
    Reply logInterception(const BackendRequest &request, User &user);
    Reply interceptionReward(const BackendRequest &request, User &user);
    Reply spendXp(const BackendRequest &request, User &user);
    Reply adReward(const BackendRequest &request, User &user);
    Reply saveRule(const BackendRequest &request, User &user);
    Reply deleteRule(const BackendRequest &request, User &user);
    Reply token(const BackendRequest &request);
    Reply customTokenSignIn(const BackendRequest &request);

    quint16 m_port = 0;
    QList<BackendRequest> m_requests;
    QList<std::pair<QString, ScriptedReply>> m_scripts; // "METHOD path" -> reply
    QList<std::shared_ptr<QHttpServerResponder>> m_unanswered;
    QSet<QString> m_held; // "METHOD path" whose answers wait for releaseHeld
    QList<std::pair<std::shared_ptr<QHttpServerResponder>, Reply>> m_heldAnswers;
    std::map<QString, User> m_users; // by id
    QMap<QString, QString> m_tokens; // bearer token -> user id
    QMap<QString, QString> m_idTokens; // identity ID token -> uid
    QMap<QString, QString> m_customTokens; // unused custom token -> user id
    std::map<QString, GoogleIdentity> m_google; // by uid
    std::map<QString, Code> m_signupCodes; // by e-mail
    std::map<QString, Code> m_resetCodes;
    QMap<QString, QString> m_lastCodes; // e-mail -> last code of any purpose
    std::map<QString, std::map<QString, Json>> m_sessions; // user id -> session id -> session
    std::map<QString, Json> m_brainLogs; // user id -> list
    std::map<QString, Json> m_feed; // user id -> list
    std::map<QString, std::map<QString, Json>> m_rules; // user id -> rule id -> rule
    QSet<QString> m_clientEventIds;
    int m_nextId = 1;
};
