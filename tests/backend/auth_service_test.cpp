#include "await_error.h"
#include "backend_fixture.h"
#include "fake_account_host.h"
#include "platform/desktop/desktop_google_sign_in_exception.h"
#include "platform/desktop/google_desktop_sign_in.h"
#include "security/credential_protection.h"
#include "services/account_deletion_exception.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/email_auth_exception.h"
#include "services/email_verification_required.h"
#include "short_api_limits.h"
#include "storage/settings_store.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString dummyApiKey = u"AIzaTEST_key-0123456789abcdefghijklmnop"_s; // 39 characters

class AuthFlows : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        startServices();
    }
    void startServices()
    {
        AuthService::resetForTests();
        GoogleDesktopSignIn::resetForTests(backend->rootUrl(), dummyApiKey);
        AuthService::instance().setAccountHost(&host);
        ApiService::instance().setTokenRefresher(
            [] { return AuthService::instance().refreshBackendSession(!ApiService::instance().token()); });
    }
    // The program starts again over the same data folder: every service is made anew and the
    // back-end client reads the stored token, as the desktop start does.
    void restart()
    {
        ApiService::resetForTests(backend->baseUrl());
        SettingsStore::resetForTests();
        CredentialProtection::resetForTests();
        startServices();
        const auto pings = [this] {
            const QStringList lines = logLines();
            return std::count_if(
                lines.begin(), lines.end(), [](const QString &line) { return line.startsWith(u"💓 [KeepAlive] "_s); });
        };
        const auto pingsBefore = pings();
        awaitOrFail(ApiService::instance().init());
        // The start's first keep-alive ping runs detached: let it end before the test goes on.
        ASSERT_TRUE(waitUntil([&] { return pings() > pingsBefore; }));
    }
    void TearDown() override
    {
        AuthService::resetForTests();
        BackendFixture::TearDown();
    }

    FakeAccountHost host;
};

TEST_F(AuthFlows, RegisterConfirmByCodeThenSignIn)
{
    AuthService &auth = AuthService::instance();
    const auto required = expectThrow<EmailVerificationRequired>(
        auth.registerWithEmailPassword(u"  new@example.com "_s, u" New "_s, u"pw123456"_s));
    EXPECT_EQ(required.email, u"new@example.com"_s);
    EXPECT_TRUE(required.isNewAccount);
    EXPECT_EQ(required.retryAfter, 60);
    EXPECT_EQ(required.text(), u"Confirm new@example.com to continue"_s);

    // Signing in before confirming asks for the code again.
    const auto again
        = expectThrow<EmailVerificationRequired>(auth.signInWithEmailPassword(u"new@example.com"_s, u"pw123456"_s));
    EXPECT_FALSE(again.isNewAccount);

    const EmailCodeSendResult early = awaitOrFail(auth.sendEmailVerificationCode(u"new@example.com"_s, u"pw123456"_s));
    EXPECT_EQ(early.status, EmailCodeSendStatus::tooSoon);
    EXPECT_GT(early.retryAfter.value_or(0), 0);

    EXPECT_EQ(awaitOrFail(auth.verifyEmailCode(u"new@example.com"_s, u"pw123456"_s, u"000000x"_s)).status,
        EmailCodeCheckStatus::wrong);
    const QString code = backend->lastCode(u"new@example.com"_s).value();
    // The account's figures are read from the moment the request goes out, not from its answer.
    host.requestsSent = [this] { return int(backend->requests().size()); };
    const int sentBefore = int(backend->requests().size());
    const EmailCodeCheckResult checked = awaitOrFail(auth.verifyEmailCode(u"new@example.com "_s, u"pw123456"_s, code));
    EXPECT_EQ(checked.status, EmailCodeCheckStatus::verified);
    EXPECT_EQ(host.requestsAtRead, sentBefore);
    EXPECT_EQ(host.calls, QStringList{u"loginWithServerAccount"_s});
    EXPECT_EQ(host.user()->name, u"New"_s);
    EXPECT_TRUE(ApiService::instance().token());

    EXPECT_EQ(awaitOrFail(auth.sendEmailVerificationCode(u"new@example.com"_s, u"pw123456"_s)).status,
        EmailCodeSendStatus::alreadyVerified);
    const int signInSentBefore = int(backend->requests().size());
    const UserProfile profile = awaitOrFail(auth.signInWithEmailPassword(u"new@example.com"_s, u"pw123456"_s));
    EXPECT_EQ(profile.email, u"new@example.com"_s);
    EXPECT_EQ(host.requestsAtRead, signInSentBefore);
    // Nothing secret reaches the log.
    for (const QString &line : logLines()) {
        EXPECT_FALSE(line.contains(u"pw123456"_s)) << line.toStdString();
        EXPECT_FALSE(line.contains(code)) << line.toStdString();
    }
}

TEST_F(AuthFlows, PasswordResetByCodeLeavesNobodySignedIn)
{
    backend->addVerifiedUser(u"ada@example.com"_s, u"old-pass"_s, u"Ada"_s);
    AuthService &auth = AuthService::instance();
    const EmailCodeSendResult sent = awaitOrFail(auth.sendPasswordResetCode(u"ada@example.com"_s));
    EXPECT_EQ(sent.status, EmailCodeSendStatus::sent);
    EXPECT_EQ(sent.retryAfter, 60);
    const QString code = backend->lastCode(u"ada@example.com"_s).value();
    EXPECT_EQ(
        awaitOrFail(auth.checkPasswordResetCode(u"ada@example.com"_s, code)).status, EmailCodeCheckStatus::verified);
    EXPECT_EQ(awaitOrFail(auth.resetPasswordWithCode(u"ada@example.com"_s, code, u"new-pass"_s)).status,
        EmailCodeCheckStatus::verified);
    EXPECT_FALSE(ApiService::instance().token());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(
        awaitOrFail(auth.checkPasswordResetCode(u"ada@example.com"_s, code)).status, EmailCodeCheckStatus::mustResend);
    EXPECT_EQ(awaitOrFail(auth.signInWithEmailPassword(u"ada@example.com"_s, u"new-pass"_s)).name, u"Ada"_s);
}

TEST_F(AuthFlows, ServerRepliesBecomeTheFixedTexts)
{
    AuthService &auth = AuthService::instance();
    const QString path = u"/api/auth/login"_s;
    backend->script("POST", path, {403, Json{{"code", "EMAIL_NOT_VERIFIED"}, {"email", "other@example.com"}}});
    const auto required
        = expectThrow<EmailVerificationRequired>(auth.signInWithEmailPassword(u"me@example.com"_s, u"p"_s));
    EXPECT_EQ(required.email, u"other@example.com"_s);
    EXPECT_EQ(required.retryAfter, 60);

    const std::vector<std::pair<ScriptedReply, QString>> cases{
        {{401, Json{{"error", "Wrong password"}}}, u"Something went wrong. Please try again."_s},
        {{401, Json{{"error", "Wrong password"}, {"code", "INVALID"}}}, u"Wrong password"_s},
        {{429, Json::object()}, u"Too many attempts. Please wait a minute and try again."_s},
        {{.noAnswer = true}, u"No internet connection. Please check your network and try again."_s},
    };
    for (const auto &[reply, text] : cases) {
        backend->script("POST", path, reply);
        std::optional<ShortApiLimits> unanswered;
        if (reply.noAnswer)
            unanswered.emplace();
        EXPECT_EQ(
            expectThrow<EmailAuthException>(auth.signInWithEmailPassword(u"me@example.com"_s, u"p"_s)).message, text);
    }

    // A sign-in answered with a token but no user fails while the token stays.
    backend->script("POST", path, {200, Json{{"token", "t1"}}});
    EXPECT_EQ(expectThrow<EmailAuthException>(auth.signInWithEmailPassword(u"me@example.com"_s, u"p"_s)).message,
        u"Something went wrong. Please try again."_s);
    EXPECT_EQ(ApiService::instance().token(), u"t1"_s);

    const QString send = u"/api/auth/email-code/send"_s;
    backend->script("POST", send, {429, Json{{"code", "TOO_SOON"}, {"error", "Wait"}, {"resendInSeconds", 42}}});
    EmailCodeSendResult sent = awaitOrFail(auth.sendEmailVerificationCode(u"me@example.com"_s, u"p"_s));
    EXPECT_EQ(sent.status, EmailCodeSendStatus::tooSoon);
    EXPECT_EQ(sent.retryAfter, 42);
    EXPECT_EQ(sent.error, u"Wait"_s);
    backend->script("POST", send, {.noAnswer = true});
    {
        const ShortApiLimits unanswered;
        EXPECT_EQ(awaitOrFail(auth.sendEmailVerificationCode(u"me@example.com"_s, u"p"_s)).status,
            EmailCodeSendStatus::offline);
    }

    const QString verify = u"/api/auth/password-reset/verify"_s;
    backend->script("POST", verify, {400, Json{{"code", "EXPIRED"}, {"error", "Old"}}});
    EXPECT_EQ(
        awaitOrFail(auth.checkPasswordResetCode(u"me@example.com"_s, u"1"_s)).status, EmailCodeCheckStatus::mustResend);
    backend->script("POST", verify, {400, Json{{"code", "ODD"}, {"error", "Odd"}}});
    const EmailCodeCheckResult odd = awaitOrFail(auth.checkPasswordResetCode(u"me@example.com"_s, u"1"_s));
    EXPECT_EQ(odd.status, EmailCodeCheckStatus::failed);
    EXPECT_EQ(odd.error, u"Odd"_s);
}

TEST_F(AuthFlows, DesktopGoogleSignInIsNotSetUp)
{
    const auto error = expectThrow<DesktopGoogleSignInException>(AuthService::instance().signInWithGoogle());
    EXPECT_EQ(error.message, u"Google sign-in is not set up in this build."_s);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(backend->requests().isEmpty());
}

TEST_F(AuthFlows, RenewalThroughTheGoogleSessionSignsInToTheBackEnd)
{
    awaitOrFail(GoogleDesktopSignIn::instance().saveRefreshToken(
        backend->addGoogleIdentity(u"g1"_s, u"g@example.com"_s, u"G"_s)));
    // A request without a session triggers one renewal, which creates the back-end account.
    EXPECT_TRUE(awaitOrFail(ApiService::instance().getXpWallet()).has_value() == false);
    auto first = AuthService::instance().refreshBackendSession(true);
    auto second = AuthService::instance().refreshBackendSession(true);
    EXPECT_TRUE(awaitOrFail(std::move(first)));
    EXPECT_TRUE(awaitOrFail(std::move(second)));
    EXPECT_EQ(backend->requestsTo(u"/v1/token"_s).size(), 1);
    const BackendRequest login = backend->requestsTo(u"/api/auth/firebase-login"_s).last();
    EXPECT_EQ(json::readString(login.json(), "authProvider"), u"google"_s);
    EXPECT_TRUE(json::readBool(login.json(), "createIfMissing"));
    EXPECT_TRUE(ApiService::instance().token());
    EXPECT_TRUE(awaitOrFail(ApiService::instance().getXpWallet()).has_value());
}

TEST_F(AuthFlows, AfterARestartARefusedStoredSessionIsRenewedOnceAndEachCallRepeatedOnce)
{
    awaitOrFail(GoogleDesktopSignIn::instance().saveRefreshToken(
        backend->addGoogleIdentity(u"g1"_s, u"g@example.com"_s, u"G"_s)));
    ASSERT_TRUE(awaitOrFail(AuthService::instance().refreshBackendSession(true)));
    const QString earlier = ApiService::instance().token().value();

    // The back end has let the session go while the program was closed.
    restart();
    ASSERT_EQ(ApiService::instance().token(), earlier);
    backend->expireTokens();
    backend->clearRequests();
    auto wallet = ApiService::instance().getXpWallet();
    auto me = ApiService::instance().fetchMe();
    EXPECT_TRUE(awaitOrFail(std::move(wallet)).has_value());
    EXPECT_EQ(awaitOrFail(std::move(me)).statusCode, 200);

    EXPECT_EQ(backend->requestsTo(u"/v1/token"_s).size(), 1);
    const QList<BackendRequest> logins = backend->requestsTo(u"/api/auth/firebase-login"_s);
    ASSERT_EQ(logins.size(), 1);
    EXPECT_FALSE(json::readBool(logins.first().json(), "createIfMissing")) << "a token was held";
    const QString renewed = ApiService::instance().token().value();
    EXPECT_NE(renewed, earlier);
    for (const QString &path : {u"/api/xp/wallet"_s, u"/api/auth/me"_s}) {
        const QList<BackendRequest> calls = backend->requestsTo(path);
        ASSERT_EQ(calls.size(), 2) << path.toStdString();
        EXPECT_EQ(calls[0].header("Authorization"), "Bearer " + earlier.toUtf8()) << path.toStdString();
        EXPECT_EQ(calls[1].header("Authorization"), "Bearer " + renewed.toUtf8()) << path.toStdString();
    }
    EXPECT_TRUE(host.calls.isEmpty()) << "nobody is signed out";

    // The renewed session is the one the next start reads.
    restart();
    EXPECT_EQ(ApiService::instance().token(), renewed);
}

TEST_F(AuthFlows, EndedGoogleSessionSignsOutOrRemovesTheAccount)
{
    const std::vector<std::pair<const char *, QString>> cases{
        {"TOKEN_EXPIRED : gone stale", u"logout"_s},
        {"INVALID_REFRESH_TOKEN", u"logout"_s},
        {"USER_DISABLED", u"handleAccountRemoved byUser=0 eraseNotes=0"_s},
        {"USER_NOT_FOUND", u"handleAccountRemoved byUser=0 eraseNotes=1"_s},
    };
    for (const auto &[message, reaction] : cases) {
        host.calls.clear();
        const QString refresh = backend->addGoogleIdentity(u"g2"_s, u"g@example.com"_s, u"G"_s);
        backend->refuseGoogleIdentity(u"g2"_s, QString::fromLatin1(message));
        awaitOrFail(GoogleDesktopSignIn::instance().saveRefreshToken(refresh));
        EXPECT_FALSE(awaitOrFail(AuthService::instance().refreshBackendSession(false))) << message;
        EXPECT_EQ(host.calls, QStringList{reaction}) << message;
    }
}

TEST_F(AuthFlows, UnansweredTokenEndpointIsAnUnsuccessfulRefresh)
{
    // Only the token host's requests are held unanswered here: they alone give up early.
    GoogleDesktopSignIn::resetForTests(backend->rootUrl(), dummyApiKey, std::chrono::milliseconds(300));
    awaitOrFail(GoogleDesktopSignIn::instance().saveRefreshToken(u"grt_x"_s));
    backend->script("POST", u"/v1/token"_s, {.noAnswer = true});
    EXPECT_TRUE(awaitError(AuthService::instance().refreshBackendSession(true)));
    backend->script("POST", u"/v1/token"_s, {.noAnswer = true});
    EXPECT_TRUE(awaitOrFail(ApiService::instance().getSessionHistory()).isEmpty());
    EXPECT_TRUE(loggedStartingWith(u"API token refresh failed: TimeoutException"_s));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(AuthFlows, DeletionRemovesTheAccountOrSaysWhyNot)
{
    backend->addVerifiedUser(u"ada@example.com"_s, u"pw123456"_s, u"Ada"_s);
    awaitOrFail(AuthService::instance().signInWithEmailPassword(u"ada@example.com"_s, u"pw123456"_s));
    backend->script("DELETE", u"/api/auth/account"_s, {200, Json{{"deleted", false}}});
    EXPECT_EQ(expectThrow<AccountDeletionException>(AuthService::instance().deleteAccount()).message,
        u"Could not delete your account. Please try again."_s);
    awaitOrFail(AuthService::instance().deleteAccount());
    EXPECT_EQ(host.calls.last(), u"handleAccountRemoved byUser=1 eraseNotes=1"_s);
}

} // namespace
