#include "await_error.h"
#include "backend_fixture.h"
#include "services/api_exception.h"
#include "services/api_service.h"
#include "storage/settings_store.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using KeyList = QStringList;

class AccountEndpoints : public BackendFixture
{
protected:
    // The reference points at one static object that the next call overwrites, so use it before
    // asking for another path. If nothing was sent, the test is marked failed and an empty request
    // comes back, which keeps the checks that follow from reading past an empty list.
    const BackendRequest &last(const QString &path)
    {
        const QList<BackendRequest> sent = backend->requestsTo(path);
        EXPECT_FALSE(sent.isEmpty()) << path.toStdString();
        static BackendRequest none;
        none = sent.isEmpty() ? BackendRequest{} : sent.last();
        return none;
    }
};

TEST_F(AccountEndpoints, EmailEndpointsSendTheirBodiesInOrder)
{
    ApiService &api = ApiService::instance();
    const QString e = QStringLiteral("a@example.com");
    const QString p = QStringLiteral("pw123456");
    // Only the requests matter here, so the replies are dropped; the code "1" need not be accepted
    // by the back end.
    awaitOrFail(api.registerAccount(e, QStringLiteral("Ada"), p));
    awaitOrFail(api.login(e, p));
    awaitOrFail(api.sendSignupCode(e, p));
    awaitOrFail(api.verifySignupCode(e, p, QStringLiteral("123456")));
    awaitOrFail(api.sendPasswordResetCode(e));
    awaitOrFail(api.verifyPasswordResetCode(e, QStringLiteral("1")));
    awaitOrFail(api.completePasswordReset(e, QStringLiteral("1"), p));
    // The order of the keys is part of the check and differs from that of the arguments:
    // registerAccount takes the name second but sends it last.
    const std::vector<std::pair<QString, KeyList>> expected{
        {QStringLiteral("/api/auth/register"), {u"email"_s, u"password"_s, u"name"_s}},
        {QStringLiteral("/api/auth/login"), {u"email"_s, u"password"_s}},
        {QStringLiteral("/api/auth/email-code/send"), {u"email"_s, u"password"_s}},
        {QStringLiteral("/api/auth/email-code/verify"), {u"email"_s, u"password"_s, u"code"_s}},
        {QStringLiteral("/api/auth/password-reset/send"), {u"email"_s}},
        {QStringLiteral("/api/auth/password-reset/verify"), {u"email"_s, u"code"_s}},
        {QStringLiteral("/api/auth/password-reset/complete"), {u"email"_s, u"code"_s, u"password"_s}},
    };
    for (const auto &[path, keys] : expected) {
        const BackendRequest &request = last(path);
        EXPECT_EQ(request.method, QByteArray("POST")) << path.toStdString();
        EXPECT_EQ(bodyKeys(request), keys) << path.toStdString();
        // These calls prove who the user is by their bodies, so no token goes along, even after
        // the login above.
        EXPECT_FALSE(request.header("Authorization")) << path.toStdString();
    }
}

TEST_F(AccountEndpoints, FirebaseLoginBodyAndResults)
{
    ApiService &api = ApiService::instance();
    // An identity with an empty ID token is turned down on the device: the 400 is made there and
    // the back end sees no request.
    const ApiException missing = expectThrow<ApiException>(api.firebaseLogin({u"google"_s, u"uid1"_s, QString()}));
    EXPECT_EQ(missing.statusCode, 400);
    EXPECT_EQ(missing.error, u"Missing Firebase ID token"_s);
    EXPECT_TRUE(backend->requests().isEmpty());

    backend->script("POST", u"/api/auth/firebase-login"_s, {403, Json{{"error", "Blocked here"}, {"code", "REGION"}}});
    // The empty string and the nullopt leave no key in the body. Of the seven fields five are
    // sent, and createIfMissing from the second argument makes six keys.
    const FirebaseIdentity identity{
        u"google"_s, u"uid1"_s, u"idt"_s, u"a@example.com"_s, QString(), u"http://pic"_s, std::nullopt};
    const ApiException refused = expectThrow<ApiException>(api.firebaseLogin(identity, false));
    EXPECT_EQ(refused.statusCode, 403);
    EXPECT_EQ(refused.error, u"Blocked here"_s);
    EXPECT_EQ(refused.code, u"REGION"_s);
    EXPECT_EQ(bodyKeys(last(u"/api/auth/firebase-login"_s)),
        (KeyList{u"firebaseUid"_s, u"authProvider"_s, u"idToken"_s, u"createIfMissing"_s, u"email"_s, u"avatarUrl"_s}));
    EXPECT_TRUE(loggedStartingWith(u"API firebaseLogin error: "_s));

    backend->script("POST", u"/api/auth/firebase-login"_s, {500, Json::object()});
    const ApiException failed = expectThrow<ApiException>(api.firebaseLogin(identity));
    // Without an error text in the reply the exception carries a fixed message, and its code stays
    // empty.
    EXPECT_EQ(failed.error, u"Firebase authentication failed"_s);
    EXPECT_FALSE(failed.code);
}

TEST_F(AccountEndpoints, FirebaseLoginAnsweredGoneWhileSignedInReportsOnce)
{
    backend->addVerifiedUser(u"a@example.com"_s, u"pw123456"_s, u"Ada"_s);
    // The login gives the service a session, which the account-gone callback is about.
    ASSERT_EQ(awaitOrFail(ApiService::instance().login(u"a@example.com"_s, u"pw123456"_s)).statusCode, 200);
    int gone = 0;
    ApiService::instance().setOnAccountGone([&gone] { ++gone; });
    backend->script("POST", u"/api/auth/firebase-login"_s, {410, Json{{"code", "ACCOUNT_DELETED"}}});
    const ApiException error
        = expectThrow<ApiException>(ApiService::instance().firebaseLogin({u"google"_s, u"u"_s, u"t"_s}));
    EXPECT_TRUE(error.isAccountDeleted());
    // The 410 both throws to the caller and runs the callback, and the callback must run just
    // once.
    EXPECT_EQ(gone, 1);
}

TEST_F(AccountEndpoints, EmailRepliesAreHandedBackAsTheyCame)
{
    ApiService &api = ApiService::instance();
    // A refusal of an e-mail login is not thrown: its status, message and code are read from the
    // reply, and no token is kept.
    backend->script("POST", QStringLiteral("/api/auth/login"), {401, Json{{"error", "No"}, {"code", "INVALID"}}});
    EmailAuthReply reply = awaitOrFail(api.login(QStringLiteral("a@b.c"), QStringLiteral("x")));
    EXPECT_EQ(reply.statusCode, 401);
    EXPECT_EQ(reply.message(), QStringLiteral("No"));
    EXPECT_EQ(reply.code(), QStringLiteral("INVALID"));
    EXPECT_FALSE(api.token());

    // A body that is valid JSON but not an object reads as an empty one, while the status is still
    // passed on.
    backend->script("POST", QStringLiteral("/api/auth/login"), {200, Json("<html>")});
    reply = awaitOrFail(api.login(QStringLiteral("a@b.c"), QStringLiteral("x")));
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_TRUE(reply.body.empty());

    // A token in a successful reply is taken up by the service and also written to the settings.
    backend->script("POST", QStringLiteral("/api/auth/register"), {201, Json{{"token", "t"}}});
    awaitOrFail(api.registerAccount(QStringLiteral("a@b.c"), QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_EQ(api.token(), QStringLiteral("t"));
    EXPECT_TRUE(SettingsStore::instance().contains(ApiService::tokenKey));

    // When both fields are present retryAfter wins, so 10 is read and not 42; resendInSeconds
    // counts only when it is alone, as in the next reply.
    backend->script("POST", QStringLiteral("/api/auth/email-code/send"),
        {429, Json{{"code", "TOO_SOON"}, {"retryAfter", 10}, {"resendInSeconds", 42}}});
    EXPECT_EQ(awaitOrFail(api.sendSignupCode(QStringLiteral("a@b.c"), QStringLiteral("x"))).retryAfter(), 10);
    backend->script("POST", QStringLiteral("/api/auth/email-code/send"), {429, Json{{"resendInSeconds", 42}}});
    EXPECT_EQ(awaitOrFail(api.sendSignupCode(QStringLiteral("a@b.c"), QStringLiteral("x"))).retryAfter(), 42);

    // A wait beyond an int stops at its limit instead of overflowing the conversion.
    constexpr int most = std::numeric_limits<int>::max();
    // Values outside the range give the nearest limit: 1e300 reads as 2147483647, and
    // -2147483649.0, one below the smallest int, reads as -2147483648. 4294967296.5 lies just
    // above 2 to the power of 32, where cutting to 32 bits would give 0. A fraction within the
    // range is dropped, so 59.9 reads as 59.
    constexpr int least = std::numeric_limits<int>::min();
    for (const auto &[sent, read] : {std::pair{Json(1e300), most}, {Json(-1e300), least}, {Json(4294967296.5), most},
             {Json(9223372036854775807LL), most}, {Json(-2147483649.0), least}, {Json(59.9), 59}}) {
        SCOPED_TRACE(sent.dump());
        backend->script("POST", QStringLiteral("/api/auth/email-code/send"), {429, Json{{"retryAfter", sent}}});
        EXPECT_EQ(awaitOrFail(api.sendSignupCode(QStringLiteral("a@b.c"), QStringLiteral("x"))).retryAfter(), read);
    }
}

TEST_F(AccountEndpoints, FetchMeOnboardingAndDeletion)
{
    ApiService &api = ApiService::instance();
    // Nobody is signed in yet, so there is no status at all and no request is made.
    EXPECT_FALSE(awaitOrFail(api.fetchMe()).statusCode);
    EXPECT_TRUE(backend->requests().isEmpty());

    backend->addVerifiedUser(QStringLiteral("a@example.com"), QStringLiteral("pw123456"), QStringLiteral("Ada"));
    awaitOrFail(api.login(QStringLiteral("a@example.com"), QStringLiteral("pw123456")));
    const MeResult me = awaitOrFail(api.fetchMe());
    ASSERT_EQ(me.statusCode, 200);
    EXPECT_EQ(json::readString((*me.body)["user"], "name"), QStringLiteral("Ada"));

    const Json onboarded
        = awaitOrFail(api.submitOnboarding(QStringLiteral("25-34"), {u"focus"_s}, QStringLiteral("Ada L")));
    EXPECT_TRUE(json::readBool(onboarded["user"], "isOnboarded"));
    // The name is the last argument but the first key of the body.
    EXPECT_EQ(
        bodyKeys(last(QStringLiteral("/api/auth/onboarding"))), (KeyList{u"name"_s, u"age"_s, u"improvements"_s}));

    int gone = 0;
    api.setOnAccountGone([&gone] { ++gone; });
    // An account that is already deleted is what the caller wanted, so the 410 counts as success
    // here and the account-gone callback stays silent.
    backend->script("DELETE", QStringLiteral("/api/auth/account"), {410, Json{{"code", "ACCOUNT_DELETED"}}});
    DeleteAccountResult deleted = awaitOrFail(api.deleteAccount(QStringLiteral("idt")));
    EXPECT_TRUE(deleted.deleted);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(last(QStringLiteral("/api/auth/account")).json(), Json({{"idToken", "idt"}}));

    backend->script("DELETE", QStringLiteral("/api/auth/account"), {500, Json::object()});
    // With no ID token the body is an empty object, not one with a null. The 500 ends up in the
    // message shown to the user.
    deleted = awaitOrFail(api.deleteAccount(std::nullopt));
    EXPECT_FALSE(deleted.deleted);
    EXPECT_EQ(deleted.error, QStringLiteral("The server could not delete your account (error 500). Please try again."));
    EXPECT_EQ(last(QStringLiteral("/api/auth/account")).json(), Json::object());

    deleted = awaitOrFail(api.deleteAccount(std::nullopt));
    EXPECT_TRUE(deleted.deleted);
    EXPECT_EQ(deleted.firebaseSignIn, QStringLiteral("not_found"));
}

TEST_F(AccountEndpoints, DeletionWithoutSessionAndFailedRefreshSendsNothing)
{
    // Nobody has signed in, so the call gives up before sending. The message is the one for a
    // failed connection, although the back end could be reached.
    const DeleteAccountResult result = awaitOrFail(ApiService::instance().deleteAccount(std::nullopt));
    EXPECT_FALSE(result.deleted);
    EXPECT_EQ(result.error, QStringLiteral("Could not reach the server. Check your connection and try again."));
    EXPECT_TRUE(backend->requests().isEmpty());
}

} // namespace
