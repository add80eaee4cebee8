/*
 * Runs ApiService against a test back end and judges it by the requests received there, the values
 * handed to the caller, the log and SettingsStore. The fixture creates one verified user but
 * leaves the client signed out, so a test that needs a token calls signIn first. Session renewal
 * is played by installSignInRefresher, whose counter shows how often the service asked for a new
 * token. Unusual replies are set with script before the call that is to meet them.
 */
#include "await.h"
#include "backend_fixture.h"
#include "security/credential_protection.h"
#include "services/api_service.h"
#include "short_api_limits.h"
#include "storage/settings_store.h"

#include <QRegularExpression>

namespace {

const QString email = QStringLiteral("ada@example.com");
const QString password = QStringLiteral("secret-pass");

class ApiFrame : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        backend->addVerifiedUser(email, password, QStringLiteral("Ada"));
    }

    // A refresher that signs in again by e-mail, as the account service would renew the session.
    void installSignInRefresher(int *calls, bool succeed = true)
    {
        // The lambda keeps the pointer, so the caller's counter must live until the last request
        // that may refresh is done. It is raised before the outcome is known, so failed attempts
        // count too.
        ApiService::instance().setTokenRefresher([calls, succeed]() -> QCoro::Task<bool> {
            ++*calls;
            if (!succeed)
                co_return false;
            // login runs on the same service that is waiting for this refresher. That cannot go
            // round in circles, because a 401 from login starts no refresh, as
            // SignInEndpointsAnswering401AreNotRefreshed checks.
            auto signingIn = ApiService::instance().login(email, password);
            const EmailAuthReply reply = co_await signingIn;
            co_return reply.statusCode == 200;
        });
    }

    // The desktop start also begins the keep-alive heartbeat, whose first ping runs detached:
    // wait for it so no request is still in flight when the test tears the client down.
    void startClient()
    {
        awaitOrFail(ApiService::instance().init());
        EXPECT_TRUE(waitUntil([this] { return loggedStartingWith(QStringLiteral("💓 [KeepAlive] ")); }));
    }

    void signIn()
    {
        const EmailAuthReply reply = awaitOrFail(ApiService::instance().login(email, password));
        ASSERT_EQ(reply.statusCode, 200);
    }
};

TEST_F(ApiFrame, RequestWithoutTokenCarriesNoCredentialsAndRetriesOnceAfterRefresh)
{
    int refreshes = 0;
    installSignInRefresher(&refreshes);
    const QList<Json> history = awaitOrFail(ApiService::instance().getSessionHistory());
    EXPECT_TRUE(history.isEmpty());
    EXPECT_EQ(refreshes, 1);
    const QList<BackendRequest> sent = backend->requestsTo(QStringLiteral("/api/sessions/history"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("Authorization"));
    EXPECT_FALSE(sent[0].header(ApiService::needsSessionHeader.toUtf8()));
    EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(sent[0].header("Accept"), QByteArray("application/json"));
    // token() is read after the call, so it is the one the refresher's login stored. Equality
    // shows that the retry took the new token instead of repeating the first request unchanged.
    EXPECT_EQ(
        sent[1].header("Authorization"), (QStringLiteral("Bearer ") + ApiService::instance().token().value()).toUtf8());
}

TEST_F(ApiFrame, ThreeConcurrent401sShareOneRefreshAndAllSucceed)
{
    signIn();
    backend->expireTokens();
    int refreshes = 0;
    installSignInRefresher(&refreshes);
    ApiService &api = ApiService::instance();
    // QCoro tasks start running when they are created, so the three requests are under way before
    // the first is awaited. Awaited one by one, they would not overlap.
    auto first = api.getXpWallet();
    auto second = api.getXpWallet();
    auto third = api.getXpWallet();
    EXPECT_TRUE(awaitOrFail(std::move(first)).has_value());
    EXPECT_TRUE(awaitOrFail(std::move(second)).has_value());
    EXPECT_TRUE(awaitOrFail(std::move(third)).has_value());
    EXPECT_EQ(refreshes, 1);
    // Three requests answered with 401 and three retries make six. A refresh for each request
    // would give six as well, so the check on refreshes is the one that proves sharing.
    EXPECT_EQ(backend->requestsTo(QStringLiteral("/api/xp/wallet")).size(), 6);
}

TEST_F(ApiFrame, FailingRefresherLeavesNeutralResultsWithoutRetry)
{
    signIn();
    backend->expireTokens();
    int refreshes = 0;
    installSignInRefresher(&refreshes, false);
    EXPECT_FALSE(awaitOrFail(ApiService::instance().getXpWallet()).has_value());
    EXPECT_FALSE(awaitOrFail(ApiService::instance().deleteRule(QStringLiteral("r1"))));
    // A failed refresh is not remembered: the wallet call and the rule deletion each ask once,
    // giving 2. With no new token there is no retry, so the wallet address sees one request.
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(backend->requestsTo(QStringLiteral("/api/xp/wallet")).size(), 1);

    ApiService::instance().setTokenRefresher([]() -> QCoro::Task<bool> {
        throw std::runtime_error("token endpoint down");
        // Never reached, but co_return makes the lambda a coroutine. Without it the exception
        // would leave the plain call instead of travelling through the awaited task.
        co_return true;
    });
    EXPECT_TRUE(awaitOrFail(ApiService::instance().getSessionHistory()).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("API token refresh failed: token endpoint down")));
}

TEST_F(ApiFrame, SignInEndpointsAnswering401AreNotRefreshed)
{
    int refreshes = 0;
    installSignInRefresher(&refreshes);
    const EmailAuthReply reply = awaitOrFail(ApiService::instance().login(email, QStringLiteral("wrong")));
    EXPECT_EQ(reply.statusCode, 401);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(ApiFrame, AccountDeletedIsReportedOncePerSignIn)
{
    signIn();
    int gone = 0;
    ApiService::instance().setOnAccountGone([&gone] { ++gone; });
    backend->deleteAccountOf(email);
    auto first = ApiService::instance().getXpWallet();
    auto second = ApiService::instance().getSessionHistory();
    awaitOrFail(std::move(first));
    awaitOrFail(std::move(second));
    EXPECT_EQ(gone, 1);

    backend->addVerifiedUser(QStringLiteral("bo@example.com"), password, QStringLiteral("Bo"));
    // A fresh sign-in arms the report again, so one more refused request moves the count from 1 to
    // 2.
    ASSERT_EQ(awaitOrFail(ApiService::instance().login(QStringLiteral("bo@example.com"), password)).statusCode, 200);
    backend->deleteAccountOf(QStringLiteral("bo@example.com"));
    awaitOrFail(ApiService::instance().getXpWallet());
    EXPECT_EQ(gone, 2);
}

TEST_F(ApiFrame, OtherGoneRepliesAndUnauthorisedRequestsDoNotReport)
{
    int gone = 0;
    ApiService::instance().setOnAccountGone([&gone] { ++gone; });
    // Without a token and without Authorization on the wire, a 410 is not ours to report.
    backend->script("GET", QStringLiteral("/api/sessions/history"), {410, Json{{"code", "ACCOUNT_DELETED"}}});
    awaitOrFail(ApiService::instance().getSessionHistory());
    signIn();
    backend->script("GET", QStringLiteral("/api/sessions/history"), {410, Json{{"code", "GONE"}}});
    awaitOrFail(ApiService::instance().getSessionHistory());
    // The body is valid JSON but a plain string, so looking up a code in it must neither fail nor
    // count as a deleted account.
    backend->script("GET", QStringLiteral("/api/sessions/history"), {410, Json("not an object")});
    awaitOrFail(ApiService::instance().getSessionHistory());
    EXPECT_EQ(gone, 0);
}

TEST_F(ApiFrame, ServerThatNeverAnswersTimesOut)
{
    signIn();
    const ShortApiLimits unanswered;
    backend->script("GET", QStringLiteral("/api/sessions/history"), {.noAnswer = true});
    EXPECT_TRUE(awaitOrFail(ApiService::instance().getSessionHistory()).isEmpty());
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("API getSessionHistory error: TimeoutException")));

    backend->script("POST", QStringLiteral("/api/auth/login"), {.noAnswer = true});
    const EmailAuthReply reply = awaitOrFail(ApiService::instance().login(email, password));
    // Status 0 with an empty body means that no HTTP answer came. login reports a timeout this way
    // instead of throwing.
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_TRUE(reply.body.empty());
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("[ApiService] auth/login failed: TimeoutException")));
}

TEST_F(ApiFrame, TokenIsStoredProtectedAndReadBackAtStart)
{
    signIn();
    const QString token = ApiService::instance().token().value();
    const QString stored = SettingsStore::instance().getString(ApiService::tokenKey).value();
    EXPECT_TRUE(CredentialProtection::isProtected(stored));
    EXPECT_FALSE(stored.contains(token));

    // The client is replaced while SettingsStore keeps its content, so the token seen after the
    // start can have come from storage alone.
    ApiService::resetForTests(backend->baseUrl());
    startClient();
    EXPECT_EQ(ApiService::instance().token(), token);

    awaitOrFail(ApiService::instance().clearAuth());
    EXPECT_FALSE(ApiService::instance().token());
    EXPECT_FALSE(SettingsStore::instance().contains(ApiService::tokenKey));
}

TEST_F(ApiFrame, PlainStoredTokenIsUsedAndWrittenBackProtected)
{
    awaitOrFail(SettingsStore::instance().setString(ApiService::tokenKey, QStringLiteral("plain-token")));
    startClient();
    EXPECT_EQ(ApiService::instance().token(), QStringLiteral("plain-token"));
    EXPECT_TRUE(CredentialProtection::isProtected(SettingsStore::instance().getString(ApiService::tokenKey).value()));
}

TEST_F(ApiFrame, StartRemovesObsoleteAddressAndEnsuresDeviceId)
{
    SettingsStore &settings = SettingsStore::instance();
    awaitOrFail(settings.setString(ApiService::obsoleteBaseUrlKey, QStringLiteral("http://elsewhere.invalid/api")));
    // One character short of the 32 that are accepted further down, so the start must replace it.
    awaitOrFail(settings.setString(ApiService::deviceIdKey, QString(31, QLatin1Char('x'))));
    startClient();
    EXPECT_FALSE(settings.contains(ApiService::obsoleteBaseUrlKey));
    EXPECT_EQ(ApiService::instance().baseUrl(), backend->baseUrl());
    const QString id = settings.getString(ApiService::deviceIdKey).value();
    // The prefix dev_ takes 4 characters and the hex digits 48, which makes 52.
    EXPECT_EQ(id.size(), 52);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^dev_[0-9a-f]{48}$")).match(id).hasMatch());

    const QString kept(32, QLatin1Char('k'));
    awaitOrFail(settings.setString(ApiService::deviceIdKey, kept));
    EXPECT_EQ(awaitOrFail(ApiService::instance().deviceId()), kept);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(ApiService::newClientEventId()).hasMatch());
}

TEST_F(ApiFrame, HealthPingUsesTheServerRoot)
{
    EXPECT_TRUE(awaitOrFail(ApiService::instance().pingHealth()));
    const QList<BackendRequest> pings = backend->requestsTo(QStringLiteral("/health"));
    ASSERT_EQ(pings.size(), 1);
    // Unlike the API requests, the ping carries no Content-Type, and it needs no sign-in.
    EXPECT_FALSE(pings[0].header("Content-Type"));
    EXPECT_TRUE(logged(QStringLiteral("💓 [KeepAlive] Pinged %1/health successfully").arg(backend->rootUrl())));
}

} // namespace
