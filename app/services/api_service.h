#pragma once

#include "json.h"
#include "models/brain_training_log.h"
#include "models/delete_account_result.h"
#include "models/email_auth_reply.h"
#include "models/firebase_identity.h"
#include "models/me_result.h"
#include "models/xp_spend_result.h"
#include "services/api_time_limits.h"
#include "services/http_headers.h"
#include "services/http_response.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;
class SharedFlight;

// The client of the back end's REST interface: bearer token, one shared refresh and one retry
// on 401, the account-gone report on 410, and every endpoint. Endpoint operations never throw
// (except firebaseLogin and submitOnboarding); failures give neutral values and a log line.
class ApiService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApiService)

public:
    using TokenRefresher = std::function<QCoro::Task<bool>()>;
    using AccountGoneCallback = std::function<void()>;
    using SendStep = std::function<QCoro::Task<HttpResponse>(HttpHeaders)>;

    static inline const QString tokenKey = QStringLiteral("auth_token");
    static inline const QString deviceIdKey = QStringLiteral("device_client_id");
    static inline const QString obsoleteBaseUrlKey = QStringLiteral("custom_base_url");
    static inline const QString needsSessionHeader = QStringLiteral("x-stellwick-needs-session");

    static ApiService &instance();
    // Test hook: a fresh instance whose build-time base address and limits are the given ones.
    static void resetForTests(const QString &buildBaseUrl, ApiTimeLimits limits = {});
    // Test hook: the limits of the requests sent from now on.
    void setTimeLimitsForTests(ApiTimeLimits limits) { m_limits = limits; }
    ~ApiService() override;

    QString baseUrl() const { return m_baseUrl; }
    std::optional<QString> token() const { return m_token; }
    void setTokenRefresher(TokenRefresher refresher) { m_tokenRefresher = std::move(refresher); }
    void setOnAccountGone(AccountGoneCallback callback) { m_onAccountGone = std::move(callback); }

    QCoro::Task<void> init();
    QCoro::Task<void> clearAuth();
    QCoro::Task<QString> deviceId();
    static QString newClientEventId();
    void startKeepAliveHeartbeat();
    QCoro::Task<bool> pingHealth();

    // Account endpoints.
    QCoro::Task<Json> firebaseLogin(FirebaseIdentity identity, bool createIfMissing = true);
    QCoro::Task<MeResult> fetchMe();
    QCoro::Task<EmailAuthReply> login(QString email, QString password);
    QCoro::Task<EmailAuthReply> registerAccount(QString email, QString name, QString password);
    QCoro::Task<EmailAuthReply> sendSignupCode(QString email, QString password);
    QCoro::Task<EmailAuthReply> verifySignupCode(QString email, QString password, QString code);
    QCoro::Task<EmailAuthReply> sendPasswordResetCode(QString email);
    QCoro::Task<EmailAuthReply> verifyPasswordResetCode(QString email, QString code);
    QCoro::Task<EmailAuthReply> completePasswordReset(QString email, QString code, QString newPassword);
    QCoro::Task<Json> submitOnboarding(QString age, QStringList improvements, QString name);
    QCoro::Task<DeleteAccountResult> deleteAccount(std::optional<QString> idToken);

    // Activity endpoints.
    QCoro::Task<std::optional<Json>> startSession(
        QString activityType, QStringList blockedApps, int durationMinutes, QString targetGoal);
    QCoro::Task<std::optional<Json>> completeSession(
        bool isCompleted, QString sessionId, int xpEarned, bool emergencyExit = false);
    QCoro::Task<QList<Json>> getSessionHistory();
    QCoro::Task<std::optional<Json>> getWeeklyProgress();
    QCoro::Task<QList<Json>> getActivityFeed();
    QCoro::Task<std::optional<QList<Json>>> getBrainHistory();
    QCoro::Task<std::optional<int>> logBrainTrainingForXp(BrainTrainingLog log, bool queueOnFailure = true);
    QCoro::Task<bool> logBrainTraining(BrainTrainingLog log, bool queueOnFailure = true);
    QCoro::Task<bool> logInterception(QString actionTaken, QString appName, QString packageName,
        std::optional<QString> sessionId, bool queueOnFailure = true);
    QCoro::Task<bool> logAdReward(QString rewardType, int rewardUnit, bool queueOnFailure = true);
    QCoro::Task<std::optional<int>> claimDoubleXp();
    QCoro::Task<std::optional<Json>> getXpWallet();
    QCoro::Task<XpSpendResult> spendXp(QString clientEventId, QString item);
    QCoro::Task<std::optional<Json>> claimAdXp(QString clientEventId);
    QCoro::Task<std::optional<Json>> saveRule(Json rule);
    QCoro::Task<bool> deleteRule(QString id);

    // The local time zone's offset from UTC in whole minutes, east positive, at this moment.
    static int tzOffsetMinutes();

private:
    ApiService(QString buildBaseUrl, ApiTimeLimits limits);
    // At quit: requests still waiting end with an error, and later ones fail at once.
    void abortRequests();

    HttpHeaders headers(bool requireAuth = true) const;
    QCoro::Task<HttpResponse> sendWithAuth(
        std::optional<HttpHeaders> headers, SendStep sendStep, bool reportAccountGone = true);
    SendStep step(QByteArray method, QUrl url, QByteArray body = {});
    QCoro::Task<HttpResponse> safeGet(QUrl url, std::optional<HttpHeaders> headers = std::nullopt);
    QCoro::Task<HttpResponse> safePost(QUrl url, QByteArray body, HttpHeaders headers);
    QCoro::Task<HttpResponse> safeDelete(QUrl url, HttpHeaders headers);
    QCoro::Task<bool> refreshToken();
    void reportAccountGone();
    static bool isAccountDeletedResponse(const HttpResponse &response);
    QCoro::Task<EmailAuthReply> emailAuth(QString path, Json body);
    // Holds the token, re-arms the account-gone report and stores it; throws when not stored.
    QCoro::Task<void> adoptToken(QString token);
    QUrl url(const QString &path) const;
    QString serverRoot() const;

    QString m_buildBaseUrl;
    ApiTimeLimits m_limits;
    QNetworkAccessManager *m_network;
    QString m_baseUrl;
    std::optional<QString> m_token;
    TokenRefresher m_tokenRefresher;
    AccountGoneCallback m_onAccountGone;
    std::shared_ptr<SharedFlight> m_refreshInFlight;
    bool m_accountGoneReported = false;
    QTimer *m_keepAliveTimer = nullptr;
    bool m_quitting = false;
};
