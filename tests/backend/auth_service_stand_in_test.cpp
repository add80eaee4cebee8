// The phone form's e-mail sign-in on this machine: the account service over the program's own
// stand-ins of the phone platform (the cloud identity answered by the stand-in back end's identity
// host, the document store in memory), against the stand-in back end over loopback.
#include "await_error.h"
#include "in_memory_document_store.h"
#include "models/firebase_identity.h"
#include "phone_form_auth_fixture.h"
#include "platform/not_configured_google_sign_in_client.h"
#include "platform/platform_caps.h"
#include "platform/stand_in_cloud_identity.h"
#include "security/credential_protection.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/email_auth_exception.h"
#include "services/email_verification_required.h"
#include "services/firestore_service.h"
#include "storage/settings_store.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const QString standInAddress = u"phone.user@example.com"_s;
const QString standInPassword = u"pw123456"_s;

class StandInPhoneAuth : public PhoneFormAuthFixture
{
protected:
    void SetUp() override
    {
        PhoneFormAuthFixture::SetUp();
        startServices();
    }

    static AuthService &auth() { return AuthService::instance(); }

    void startServices()
    {
        useAccountService(std::make_unique<StandInCloudIdentity>(backend->rootUrl(), std::chrono::seconds(5)),
            std::make_unique<NotConfiguredGoogleSignInClient>());
    }

    // The program starts again over the same data folder: every service is made anew, and the
    // phone form loads no back-end token at start.
    void restart()
    {
        AuthService::resetForTests();
        ApiService::resetForTests(backend->baseUrl());
        SettingsStore::resetForTests();
        CredentialProtection::resetForTests();
        startServices();
    }

    // The back-end link the state object makes after a cloud-identity sign-in.
    Json linkBackend()
    {
        const UserProfile profile = host.user().value();
        return awaitOrFail(ApiService::instance().firebaseLogin(FirebaseIdentity{
            u"email"_s, profile.id, host.lastIdToken, profile.email, profile.name, std::nullopt, std::nullopt}));
    }
};

TEST_F(StandInPhoneAuth, RegistrationCodeAndSignInReachTheSameAccount)
{
    expectThrow<EmailVerificationRequired>(auth().registerWithEmailPassword(standInAddress, u"Ada"_s, standInPassword));
    const QString code = backend->lastCode(standInAddress).value();
    const EmailCodeCheckResult checked = awaitOrFail(auth().verifyEmailCode(standInAddress, standInPassword, code));
    ASSERT_EQ(checked.status, EmailCodeCheckStatus::verified) << checked.error.value_or(QString()).toStdString();
    EXPECT_EQ(host.calls, QStringList{u"loginWithFirebaseUser email"_s});
    const QString uid = auth().firebaseUidOrNull().value();
    EXPECT_EQ(host.user()->id, uid);
    EXPECT_EQ(host.user()->name, u"Ada"_s);
    EXPECT_EQ(host.user()->email, standInAddress);
    EXPECT_FALSE(host.user()->isOnboarded);
    // The identity's token links the e-mail account itself, not a new one.
    const Json linked = linkBackend();
    EXPECT_EQ(json::readString(linked["user"], "email"), standInAddress) << linked.dump();
    const std::size_t accounts = backend->requestsTo(u"/api/auth/firebase-login"_s).size();
    EXPECT_EQ(accounts, 1u);

    // Onboarded, signed out, and in again with the standInPassword: the document store remembers.
    awaitOrFail(FirestoreService::instance().updateOnboarding(u"25-34"_s, {u"vorez"_s}, u"Ada"_s, uid));
    awaitOrFail(auth().signOutProviders());
    EXPECT_FALSE(auth().hasFirebaseSession());
    const UserProfile again = awaitOrFail(auth().signInWithEmailPassword(standInAddress, standInPassword));
    EXPECT_EQ(again.id, uid);
    EXPECT_TRUE(again.isOnboarded);
    EXPECT_EQ(json::readString(linkBackend()["user"], "email"), standInAddress);
    // Nothing secret reaches the log.
    for (const QString &line : logLines()) {
        EXPECT_FALSE(line.contains(standInPassword)) << line.toStdString();
        EXPECT_FALSE(line.contains(host.lastIdToken)) << line.toStdString();
    }
}

TEST_F(StandInPhoneAuth, RefusalsReadAsTheScreensExpect)
{
    backend->addVerifiedUser(standInAddress, standInPassword, u"Ada"_s);
    // A custom token the identity host does not know (spent, or never issued) is "something wrong".
    backend->script("POST", u"/v1/custom-token"_s, {400, Json{{"error", {{"message", "INVALID_CUSTOM_TOKEN"}}}}});
    EXPECT_EQ(expectThrow<EmailAuthException>(auth().signInWithEmailPassword(standInAddress, standInPassword)).message,
        u"Something went wrong. Please try again."_s);
    EXPECT_TRUE(logged(u"[AuthService] signInWithCustomToken error: invalid-custom-token"_s));
    // An identity host that does not answer reads as no connection.
    backend->script("POST", u"/v1/custom-token"_s, {.noAnswer = true});
    AuthService::resetForTests(
        std::make_unique<StandInCloudIdentity>(backend->rootUrl(), std::chrono::milliseconds(300)),
        std::make_unique<NotConfiguredGoogleSignInClient>());
    AuthService::instance().setAccountHost(&host);
    EXPECT_EQ(expectThrow<EmailAuthException>(auth().signInWithEmailPassword(standInAddress, standInPassword)).message,
        u"No internet connection. Please check your network and try again."_s);
    EXPECT_TRUE(host.calls.isEmpty());

    // Google and phone numbers are not offered by the stand-in: each says so in the screens' words.
    QString phoneError;
    awaitOrFail(auth().sendPhoneOtp(
        u"+15551234567"_s, std::nullopt, {{}, {}, {}, [&](QString message) { phoneError = message; }}));
    ASSERT_TRUE(waitUntil([&] { return !phoneError.isEmpty(); }));
    EXPECT_EQ(phoneError, u"Phone sign-in is unavailable right now. Please use Google or email sign-in."_s);
}

TEST_F(StandInPhoneAuth, SignedInUserOutlivesARestartUntilSignOut)
{
    backend->addVerifiedUser(standInAddress, standInPassword, u"Ada"_s);
    const UserProfile signedIn = awaitOrFail(auth().signInWithEmailPassword(standInAddress, standInPassword));
    const QString idToken = host.lastIdToken;
    ASSERT_FALSE(idToken.isEmpty());

    restart();
    ASSERT_TRUE(auth().hasFirebaseSession());
    EXPECT_EQ(auth().firebaseUidOrNull(), signedIn.id);
    EXPECT_FALSE(ApiService::instance().token().has_value());
    // The renewal the back-end client asks for on a 401 finds the kept identity.
    EXPECT_TRUE(awaitOrFail(auth().refreshBackendSession(true)));
    const MeResult me = awaitOrFail(ApiService::instance().fetchMe());
    EXPECT_EQ(me.statusCode.value_or(0), 200);
    ASSERT_TRUE(me.body.has_value());
    EXPECT_EQ(json::readString((*me.body)["user"], "email"), standInAddress) << me.body->dump();
    EXPECT_TRUE(ApiService::instance().token().has_value());
    QFile settingsFile(SettingsStore::instance().filePath());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray written = settingsFile.readAll();
    EXPECT_TRUE(written.contains(StandInCloudIdentity::userKey.toUtf8()));
    EXPECT_FALSE(written.contains(idToken.toUtf8()));
    for (const QString &line : logLines())
        EXPECT_FALSE(line.contains(idToken)) << line.toStdString();

    awaitOrFail(auth().signOut());
    EXPECT_FALSE(SettingsStore::instance().contains(StandInCloudIdentity::userKey));
    EXPECT_FALSE(SettingsStore::instance().contains(StandInCloudIdentity::idTokenKey));
    restart();
    EXPECT_FALSE(auth().hasFirebaseSession());
    EXPECT_FALSE(awaitOrFail(auth().refreshBackendSession(true)));
}

TEST_F(StandInPhoneAuth, AfterARestartA401RenewsTheSessionOnceAndRepeatsEachCallOnce)
{
    backend->addVerifiedUser(standInAddress, standInPassword, u"Ada"_s);
    awaitOrFail(auth().signInWithEmailPassword(standInAddress, standInPassword));
    linkBackend();
    ASSERT_TRUE(ApiService::instance().token().has_value());

    // The phone form starts without the back-end token: its first calls go out wanting a session,
    // and the one renewal they share goes through the kept identity.
    restart();
    backend->clearRequests();
    host.calls.clear();
    auto progress = ApiService::instance().getWeeklyProgress();
    auto brain = ApiService::instance().getBrainHistory();
    EXPECT_TRUE(awaitOrFail(std::move(progress)).has_value());
    EXPECT_TRUE(awaitOrFail(std::move(brain)).has_value());

    const QList<BackendRequest> logins = backend->requestsTo(u"/api/auth/firebase-login"_s);
    ASSERT_EQ(logins.size(), 1);
    EXPECT_TRUE(json::readBool(logins.first().json(), "createIfMissing")) << "no token was held";
    const QString renewed = ApiService::instance().token().value();
    for (const QString &path : {u"/api/progress/weekly"_s, u"/api/brain/history"_s}) {
        const QList<BackendRequest> calls = backend->requestsTo(path);
        ASSERT_EQ(calls.size(), 2) << path.toStdString();
        EXPECT_FALSE(calls[0].header("Authorization")) << path.toStdString();
        EXPECT_EQ(calls[1].header("Authorization"), "Bearer " + renewed.toUtf8()) << path.toStdString();
    }
    EXPECT_TRUE(host.calls.isEmpty()) << "nobody is signed out";
    const MeResult me = awaitOrFail(ApiService::instance().fetchMe());
    ASSERT_TRUE(me.body.has_value());
    EXPECT_EQ(json::readString((*me.body)["user"], "email"), standInAddress) << "the same account, not a new one";
}

} // namespace
