/*
 * Checks AuthService in its phone form, where sign-in runs through a cloud identity service and a
 * Google client, both replaced by fakes. A password goes to the back end first, which returns a
 * custom token for the identity service; SMS codes and Google accounts go to the identity service
 * directly. A successful sign-in then stores a profile document and tells the account host. The
 * tests read host.calls, the calls recorded by the fakes and the log, and set failures with
 * failNext or script before the call that is to meet them. The last test switches to the desktop
 * form, which has no cloud identity.
 */
#include "await_error.h"
#include "fake_cloud_identity.h"
#include "in_memory_document_store.h"
#include "phone_form_auth_fixture.h"
#include "platform/platform_caps.h"
#include "services/api_service.h"
#include "services/auth_service.h"
#include "services/email_auth_exception.h"
#include "services/firestore_service.h"
#include "services/google_link_required_exception.h"

using namespace Qt::StringLiterals;

namespace {

const QString number = u"+4915112345678"_s;

// What a phone-number sign-in reported, in order.
struct Reported
{
    QStringList events;
    QString verificationId;
    std::optional<int> resendToken;

    // The lambdas hold this, so the object must stay in place until the last reaction has come.
    PhoneOtpReactions reactions()
    {
        return {[this](CloudCredential) { events.append(u"verified"_s); },
            [this](QString id) {
                events.append(u"timeout"_s);
                verificationId = id;
            },
            [this](QString id, std::optional<int> token) {
                events.append(u"codeSent"_s);
                verificationId = id;
                resendToken = token;
            },
            [this](QString message) { events.append(u"error "_s + message); }};
    }
};

class PhoneAuth : public PhoneFormAuthFixture
{
protected:
    void SetUp() override
    {
        PhoneFormAuthFixture::SetUp();
        // The raw pointers are taken before ownership moves to the service, so tests can steer the
        // fakes afterwards. They dangle once their owner is gone and must not be relied on after
        // AuthService is reset.
        auto ownedIdentity = std::make_unique<FakeCloudIdentity>();
        identity = ownedIdentity.get();
        auto ownedGoogle = std::make_unique<FakeGoogleSignInClient>();
        google = ownedGoogle.get();
        useAccountService(std::move(ownedIdentity), std::move(ownedGoogle));
    }

    static AuthService &auth() { return AuthService::instance(); }

    // Asks for a code and waits for the service's first reaction.
    void sendCode(Reported &reported)
    {
        awaitOrFail(auth().sendPhoneOtp(number, reported.resendToken, reported.reactions()));
        // sendPhoneOtp completes before the reactions arrive, hence the wait. It ends as soon as
        // events holds anything, so a Reported that is used again must be cleared first.
        ASSERT_TRUE(waitUntil([&] { return !reported.events.isEmpty(); }));
    }

    // The back end answers the next password sign-in with a session and a custom token for uid.
    void scriptPasswordSignIn(const QString &uid, const QString &email)
    {
        if (backend->issueToken(email).isEmpty())
            backend->addVerifiedUser(email, u"pw123456"_s, u"Ada"_s);
        // The reply carries two tokens: token for the back end's own session and firebaseToken,
        // with which the service signs uid in at the identity service.
        const Json reply{{"token", json::str(backend->issueToken(email))},
            {"user", Json{{"id", "b1"}, {"email", json::str(email)}, {"name", "Ada"}}},
            {"firebaseToken", json::str(identity->issueCustomToken(uid))}};
        backend->script("POST", u"/api/auth/login"_s, {200, reply});
    }

    QString addPasswordUser(const QString &email)
    {
        // The user gets an address and the password provider but no name. The missing name makes
        // the service fall back to the back end's, and the missing Google provider makes a Google
        // sign-in with this address end in a link request.
        return identity->addUser({{}, email, std::nullopt, std::nullopt, std::nullopt, {u"password"_s}});
    }

    void expectNoLineContains(const QStringList &secrets)
    {
        for (const QString &line : logLines()) {
            for (const QString &secret : secrets)
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
        }
    }

    FakeCloudIdentity *identity = nullptr;
    FakeGoogleSignInClient *google = nullptr;
};

TEST_F(PhoneAuth, SmsCodeSignsInAndNothingSecretIsLogged)
{
    Reported reported;
    // Called directly instead of through sendCode, whose wait would hide that no reaction has come
    // when the task completes.
    awaitOrFail(auth().sendPhoneOtp(number, std::nullopt, reported.reactions()));
    EXPECT_TRUE(reported.events.isEmpty()) << "the request completes when handed over";
    ASSERT_TRUE(waitUntil([&] { return !reported.events.isEmpty(); }));
    EXPECT_EQ(reported.events, QStringList{u"codeSent"_s});
    EXPECT_TRUE(logged(u"[AuthService] SMS OTP code sent!"_s));
    const QString code = identity->lastSmsCode(number).value();

    // A wrong code is logged and then thrown on to the caller, and the host hears nothing of it.
    const auto refused = expectThrow<CloudIdentityException>(auth().verifyOtp(u"000000"_s, reported.verificationId));
    EXPECT_EQ(refused.code, u"invalid-verification-code"_s);
    EXPECT_TRUE(loggedStartingWith(u"[AuthService] verifyOtp error: [invalid-verification-code]"_s));
    EXPECT_TRUE(host.calls.isEmpty());

    // A resend passes the token back and the newest id is the one that counts.
    const QString firstId = reported.verificationId;
    // Without the clearing, the old codeSent would end the wait in sendCode at once and
    // verificationId could still be the first one.
    reported.events.clear();
    sendCode(reported);
    EXPECT_NE(reported.verificationId, firstId);
    const QString newCode = identity->lastSmsCode(number).value();
    EXPECT_TRUE(awaitOrFail(auth().verifyOtp(newCode, reported.verificationId)));

    EXPECT_EQ(host.calls, QStringList{u"loginWithFirebaseUser phone"_s});
    EXPECT_EQ(host.user()->name, u"User"_s);
    EXPECT_EQ(host.user()->phoneNumber, number);
    EXPECT_TRUE(auth().hasFirebaseSession());
    const QString uid = auth().firebaseUidOrNull().value();
    EXPECT_EQ(json::readString(store->documents.at(u"users/"_s + uid), "authProvider"), u"phone"_s);
    EXPECT_FALSE(auth().isGoogleUser());
    expectNoLineContains({code, newCode, firstId, reported.verificationId, u"fake-id-token"_s});
}

TEST_F(PhoneAuth, PhoneRefusalsBecomeTheFixedTexts)
{
    // Each row holds the code, the identity service's message and the text the user must see. The
    // last row has a code without a text of its own, so it gets the general one. The raw message
    // appears in the log but not in the reaction.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {u"operation-not-allowed"_s, u"SMS unable to be sent until this region enabled by the app developer."_s,
            u"SMS verification isn't available for this number yet. Please use Google or email sign-in."_s},
        {u"app-not-authorized"_s, u"Not authorized."_s,
            u"Phone sign-in is unavailable right now. Please use Google or email sign-in."_s},
        {u"invalid-phone-number"_s, u"Bad format."_s, u"The provided phone number is invalid."_s},
        {u"too-many-requests"_s, u"Blocked."_s, u"Too many attempts. Please wait a few minutes and try again."_s},
        {u"quota-exceeded"_s, u"Quota."_s,
            u"We can't send more codes today. Please try again later or use another sign-in method."_s},
        {u"internal-error"_s, u"Oops."_s, u"Verification failed. Please try again."_s},
    };
    for (const auto &[code, message, text] : cases) {
        Reported reported;
        // phoneRefusal is delivered later through the error reaction, so sendCode has to wait for
        // it; failNext below makes the request itself fail.
        identity->phoneRefusal = CloudIdentityException(code, message);
        sendCode(reported);
        EXPECT_EQ(reported.events, QStringList{u"error "_s + text}) << code.toStdString();
        EXPECT_TRUE(logged(u"[AuthService] Phone verification failed: %1 - %2"_s.arg(code, message)));
    }

    // A request that fails outright reports the error's own text at once.
    Reported reported;
    identity->failNext(u"verifyPhoneNumber"_s,
        CloudIdentityException(u"network-request-failed"_s, u"A network error has occurred."_s));
    awaitOrFail(auth().sendPhoneOtp(number, std::nullopt, reported.reactions()));
    // No wait is needed, since the event is there when the task completes. The text is not
    // translated: the code in brackets, then the message.
    EXPECT_EQ(reported.events, QStringList{u"error [network-request-failed] A network error has occurred."_s});
    EXPECT_TRUE(logged(u"[AuthService] sendPhoneOtp error: [network-request-failed] A network error has occurred."_s));
}

TEST_F(PhoneAuth, AutomaticVerificationAndItsTimeout)
{
    Reported verified;
    identity->phoneOutcome = FakeCloudIdentity::PhoneOutcome::autoVerified;
    awaitOrFail(auth().sendPhoneOtp(number, std::nullopt, verified.reactions()));
    ASSERT_TRUE(waitUntil([&] { return verified.events.size() == 2; }));
    EXPECT_EQ(verified.events, (QStringList{u"codeSent"_s, u"verified"_s}));
    // The service signs in by itself with the credential it was given: the host is told although
    // the test has not called verifyOtp.
    EXPECT_EQ(host.calls, QStringList{u"loginWithFirebaseUser phone"_s});
    EXPECT_TRUE(logged(u"[AuthService] Auto verification completed!"_s));

    // The service verified but signed nobody in: the user is asked to type the code.
    awaitOrFail(auth().signOut());
    // Stays set to the end of the test, so the typed code further down gives no user either.
    // verifyOtp then returns false, whereas a wrong code makes it throw.
    identity->signInGivesNoUser = true;
    Reported noUser;
    awaitOrFail(auth().sendPhoneOtp(number, std::nullopt, noUser.reactions()));
    ASSERT_TRUE(waitUntil([&] { return noUser.events.size() == 2; }));
    EXPECT_EQ(noUser.events.last(), u"error Sign-in failed. Please enter the code manually."_s);
    EXPECT_FALSE(awaitOrFail(auth().verifyOtp(identity->lastSmsCode(number).value(), noUser.verificationId)));

    identity->phoneOutcome = FakeCloudIdentity::PhoneOutcome::autoRetrievalTimeout;
    Reported timedOut;
    awaitOrFail(auth().sendPhoneOtp(number, std::nullopt, timedOut.reactions()));
    ASSERT_TRUE(waitUntil([&] { return timedOut.events.size() == 2; }));
    EXPECT_EQ(timedOut.events, (QStringList{u"codeSent"_s, u"timeout"_s}));
    EXPECT_TRUE(logged(u"[AuthService] Auto retrieval timed out"_s));
}

TEST_F(PhoneAuth, PasswordSignInContinuesWithTheCustomToken)
{
    const QString uid = addPasswordUser(u"ada@example.com"_s);
    scriptPasswordSignIn(uid, u"ada@example.com"_s);
    const UserProfile profile = awaitOrFail(auth().signInWithEmailPassword(u"ada@example.com"_s, u"pw123456"_s));
    EXPECT_EQ(profile.name, u"Ada"_s); // the server's name, the identity having none
    // The id is the identity service's uid, not the b1 of the back end's reply.
    EXPECT_EQ(profile.id, uid);
    EXPECT_EQ(host.calls, QStringList{u"loginWithFirebaseUser email"_s});
    EXPECT_EQ(json::readString(store->documents.at(u"users/"_s + uid), "authProvider"), u"email"_s);

    const std::vector<std::pair<std::optional<QString>, QString>> refusals{
        {std::nullopt, u"Something went wrong. Please try again."_s}, // no custom token in the reply
        {u"network-request-failed"_s, u"No internet connection. Please check your network and try again."_s},
        {u"user-disabled"_s, u"Something went wrong. Please try again."_s},
    };
    for (const auto &[code, text] : refusals) {
        // The first case leaves firebaseToken out; the others issue one and let the identity
        // service refuse it. Either way the back end answered 200, yet the sign-in fails with
        // EmailAuthException, because a back-end session alone is not enough.
        Json reply{{"token", "t"}, {"user", Json{{"name", "Ada"}}}};
        if (code) {
            reply["firebaseToken"] = json::str(identity->issueCustomToken(uid));
            identity->failNext(u"signInWithCustomToken"_s, CloudIdentityException(*code, u"Refused."_s));
        }
        backend->script("POST", u"/api/auth/login"_s, {200, reply});
        // A missing token and a disabled user get the same general text; network trouble has its
        // own. For the refused tokens the log keeps the code that the text hides.
        EXPECT_EQ(
            expectThrow<EmailAuthException>(auth().signInWithEmailPassword(u"ada@example.com"_s, u"pw"_s)).message,
            text);
        if (code) {
            EXPECT_TRUE(logged(u"[AuthService] signInWithCustomToken error: "_s + *code));
        }
    }
    expectNoLineContains({u"custom-token"_s, u"pw123456"_s});
}

TEST_F(PhoneAuth, GoogleSignInOnThePhone)
{
    EXPECT_FALSE(awaitOrFail(auth().signInWithGoogle())); // the user cancelled
    // Google is signed out before the sign-in starts, so an account left from earlier is not taken
    // again unasked. Cancelling gives false without an exception.
    EXPECT_EQ(google->calls, (QStringList{u"signOut"_s, u"signIn"_s}));

    google->failure = GoogleSignInPlatformException(u"sign_in_failed"_s, u"ApiException: 10"_s);
    // Unlike a cancelled dialog, a platform failure is logged and thrown on. The sign-in below
    // succeeds, so the failure set here is used up by one attempt.
    EXPECT_EQ(expectThrow<GoogleSignInPlatformException>(auth().signInWithGoogle()).code, u"sign_in_failed"_s);
    EXPECT_TRUE(logged(u"[AuthService] signInWithGoogle error: PlatformException(sign_in_failed, ApiException: 10)"_s));
    EXPECT_TRUE(host.calls.isEmpty());

    google->nextAccount = identity->googleAccount(u"gia@example.com"_s, u"Gia"_s);
    EXPECT_TRUE(awaitOrFail(auth().signInWithGoogle()));
    EXPECT_EQ(host.calls, QStringList{u"loginWithFirebaseUser google"_s});
    EXPECT_EQ(host.user()->name, u"Gia"_s);
    EXPECT_TRUE(auth().isGoogleUser());
    EXPECT_TRUE(auth().photoURL());
    expectNoLineContains({google->nextAccount->idToken, google->nextAccount->accessToken});
}

TEST_F(PhoneAuth, RefusedGoogleIsLinkedAtTheNextPasswordSignInOfThatAddress)
{
    // The address already belongs to a password account, so Google is refused. The exception names
    // the address, and the service keeps the Google credential for a later link.
    const QString ada = addPasswordUser(u"ada@example.com"_s);
    google->nextAccount = identity->googleAccount(u"ada@example.com"_s, u"Ada G"_s);
    EXPECT_EQ(expectThrow<GoogleLinkRequiredException>(auth().signInWithGoogle()).email, u"ada@example.com"_s);
    EXPECT_TRUE(host.calls.isEmpty());

    // Another address signing in drops the pending link unused.
    const QString bob = addPasswordUser(u"bob@example.com"_s);
    scriptPasswordSignIn(bob, u"bob@example.com"_s);
    awaitOrFail(auth().signInWithEmailPassword(u"bob@example.com"_s, u"pw123456"_s));
    EXPECT_FALSE(identity->calls.contains(u"link google.com"_s));

    // The pending link was dropped when the other address signed in, so Google must be refused
    // once more before a password sign-in can link it.
    expectThrow<GoogleLinkRequiredException>(auth().signInWithGoogle());
    scriptPasswordSignIn(ada, u"ada@example.com"_s);
    awaitOrFail(auth().signInWithEmailPassword(u"ada@example.com"_s, u"pw123456"_s));
    EXPECT_TRUE(identity->calls.contains(u"link google.com"_s));
    EXPECT_TRUE(logged(u"[AuthService] Google linked to existing account"_s));
    EXPECT_TRUE(auth().isGoogleUser());

    // A failing link is logged and the sign-in goes on.
    const QString cy = addPasswordUser(u"cy@example.com"_s);
    google->nextAccount = identity->googleAccount(u"cy@example.com"_s, u"Cy"_s);
    expectThrow<GoogleLinkRequiredException>(auth().signInWithGoogle());
    identity->failNext(u"linkWithCredential"_s, CloudIdentityException(u"provider-already-linked"_s, u"Linked."_s));
    scriptPasswordSignIn(cy, u"cy@example.com"_s);
    awaitOrFail(auth().signInWithEmailPassword(u"cy@example.com"_s, u"pw123456"_s));
    EXPECT_TRUE(logged(u"[AuthService] Could not link Google: provider-already-linked"_s));
    EXPECT_EQ(host.calls.last(), u"loginWithFirebaseUser email"_s);
}

TEST_F(PhoneAuth, SessionRenewalThroughTheCloudIdentity)
{
    EXPECT_FALSE(awaitOrFail(auth().refreshBackendSession(true))); // nobody signed in
    EXPECT_TRUE(backend->requests().isEmpty());

    const QString uid = identity->addUser({{}, std::nullopt, std::nullopt, number, std::nullopt, {u"phone"_s}});
    // Signs in at the fake alone: the host is not told, and the back end gives no session until
    // refreshBackendSession asks for one.
    identity->signIn(uid);
    backend->script("POST", u"/api/auth/firebase-login"_s, {200, Json{{"token", "t2"}, {"user", Json::object()}}});
    EXPECT_TRUE(awaitOrFail(auth().refreshBackendSession(true)));
    const Json body = backend->requestsTo(u"/api/auth/firebase-login"_s).last().json();
    EXPECT_EQ(json::readString(body, "firebaseUid"), uid);
    EXPECT_EQ(json::readString(body, "authProvider"), u"phone"_s);
    EXPECT_EQ(json::readString(body, "phoneNumber"), number);
    // The true passed to refreshBackendSession asks for a newly issued ID token instead of a
    // cached one.
    EXPECT_TRUE(identity->calls.contains(u"idToken forced"_s));
    EXPECT_EQ(ApiService::instance().token(), u"t2"_s);

    // The reaction depends on what the code says about the account. Not found removes it with its
    // notes, disabled removes it but keeps the notes, a network error changes nothing, and an
    // expired token just logs out. The expired row must stay last, because the check after the
    // loop reads the state it leaves.
    const std::vector<std::pair<QString, QString>> refusals{
        {u"user-not-found"_s, u"handleAccountRemoved byUser=0 eraseNotes=1"_s},
        {u"user-disabled"_s, u"handleAccountRemoved byUser=0 eraseNotes=0"_s},
        {u"network-request-failed"_s, QString()},
        {u"user-token-expired"_s, u"logout"_s},
    };
    for (const auto &[code, reaction] : refusals) {
        host.calls.clear();
        // Signing in again undoes what the previous row's reaction did to the sign-in. Without it
        // refreshBackendSession could stop before the ID token is asked for, and the failure set
        // below would stay unused.
        identity->signIn(uid);
        identity->failNext(u"idToken"_s, CloudIdentityException(code, u"Refused."_s));
        EXPECT_FALSE(awaitOrFail(auth().refreshBackendSession(false))) << code.toStdString();
        EXPECT_EQ(host.calls, reaction.isEmpty() ? QStringList() : QStringList{reaction}) << code.toStdString();
        EXPECT_TRUE(logged(u"[AuthService] Firebase session refresh failed: "_s + code));
    }
    EXPECT_FALSE(auth().hasFirebaseSession()) << "an expired sign-in signs out of the identity service too";

    host.calls.clear();
    identity->signIn(uid);
    backend->script("POST", u"/api/auth/firebase-login"_s, {410, Json{{"code", "ACCOUNT_DELETED"}}});
    EXPECT_FALSE(awaitOrFail(auth().refreshBackendSession(false)));
    EXPECT_EQ(host.calls, QStringList{u"handleAccountRemoved byUser=0 eraseNotes=1"_s});
    EXPECT_TRUE(logged(u"[AuthService] Backend session refresh failed: 410 ACCOUNT_DELETED"_s));

    // A back end out of reach defers the renewal and signs nobody out.
    host.calls.clear();
    makeUnreachable();
    EXPECT_FALSE(awaitOrFail(auth().refreshBackendSession(false)));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(loggedStartingWith(u"[AuthService] Session refresh deferred: "_s));
    expectNoLineContains({u"fake-id-token"_s});
}

TEST_F(PhoneAuth, DeletionClearsTheCloudCopyAndTheSignIn)
{
    const QString uid = addPasswordUser(u"ada@example.com"_s);
    scriptPasswordSignIn(uid, u"ada@example.com"_s);
    awaitOrFail(auth().signInWithEmailPassword(u"ada@example.com"_s, u"pw123456"_s));
    // A document below the profile, so the empty store further down shows that deletion reaches
    // sessions too.
    store->documents[u"users/%1/sessions/s1"_s.arg(uid)] = Json{{"id", "s1"}};

    // The server keeps the cloud sign-in ("unknown"): the device removes it itself.
    backend->script("DELETE", u"/api/auth/account"_s, {200, Json{{"deleted", true}, {"firebaseSignIn", "unknown"}}});
    awaitOrFail(auth().deleteAccount());
    const Json body = backend->requestsTo(u"/api/auth/account"_s).last().json();
    EXPECT_TRUE(json::readString(body, "idToken").startsWith(u"fake-id-token"_s));
    EXPECT_TRUE(identity->calls.contains(u"idToken forced"_s));
    EXPECT_TRUE(store->documents.empty());
    EXPECT_TRUE(identity->calls.contains(u"deleteCurrentUser"_s));
    EXPECT_FALSE(auth().hasFirebaseSession());
    EXPECT_EQ(host.calls.last(), u"handleAccountRemoved byUser=1 eraseNotes=1"_s);

    // Every local failure after the server's deletion is logged and the removal goes on.
    const QString again = addPasswordUser(u"ada@example.com"_s);
    identity->signIn(again);
    identity->calls.clear();
    // Three steps are made to fail: the ID token, the document store and the removal of the
    // sign-in. Without a token the request still goes out, with an empty object as body.
    identity->failNext(u"idToken"_s, CloudIdentityException(u"network-request-failed"_s, u"Offline."_s));
    identity->failNext(u"deleteCurrentUser"_s, CloudIdentityException(u"requires-recent-login"_s, u"Old."_s));
    store->reachable = false;
    // firebaseSignIn is absent here and has the same effect as unknown: the device tries the
    // removal itself.
    backend->script("DELETE", u"/api/auth/account"_s, {200, Json{{"deleted", true}}});
    awaitOrFail(auth().deleteAccount());
    EXPECT_EQ(backend->requestsTo(u"/api/auth/account"_s).last().json(), Json::object());
    EXPECT_TRUE(loggedStartingWith(u"[AuthService] Could not refresh ID token before deletion: "_s));
    EXPECT_TRUE(loggedStartingWith(u"[AuthService] Firestore delete note: "_s));
    EXPECT_TRUE(
        logged(u"[AuthService] Firebase sign-in could not be removed from the device: [requires-recent-login] Old."_s));
    EXPECT_EQ(host.calls.last(), u"handleAccountRemoved byUser=1 eraseNotes=1"_s);

    // The server removed the cloud sign-in itself: the device leaves it alone.
    const QString third = addPasswordUser(u"ada@example.com"_s);
    identity->signIn(third);
    // Entries from the earlier rounds could make the deleteCurrentUser check below fail. The store
    // is still unreachable in this round, and the deletion completes all the same.
    identity->calls.clear();
    backend->script("DELETE", u"/api/auth/account"_s, {200, Json{{"deleted", true}, {"firebaseSignIn", "deleted"}}});
    awaitOrFail(auth().deleteAccount());
    EXPECT_FALSE(identity->calls.contains(u"deleteCurrentUser"_s));
}

TEST_F(PhoneAuth, SignOutLeavesEveryProvider)
{
    google->nextAccount = identity->googleAccount(u"gia@example.com"_s, u"Gia"_s);
    EXPECT_TRUE(awaitOrFail(auth().signInWithGoogle()));
    google->calls.clear();
    awaitOrFail(auth().signOut());
    EXPECT_EQ(google->calls, (QStringList{u"signOut"_s, u"disconnect"_s}));
    EXPECT_TRUE(identity->calls.contains(u"signOut"_s));
    EXPECT_EQ(host.calls.last(), u"logout"_s);
    EXPECT_FALSE(auth().hasFirebaseSession());

    // An identity service that cannot be reached reads as nobody signed in.
    identity->unavailable = true;
    EXPECT_FALSE(auth().hasFirebaseSession());
    EXPECT_FALSE(auth().firebaseUidOrNull());
    EXPECT_FALSE(auth().isGoogleUser());
}

TEST_F(PhoneAuth, DesktopFormHasNoCloudIdentity)
{
    // The form is set before the reset, so the instance created next starts as a desktop one. The
    // new instance knows no host, which is why it is set again.
    PlatformCaps::forceFormForTests(DesktopOs::linux);
    AuthService::resetForTests();
    AuthService::instance().setAccountHost(&host);
    EXPECT_FALSE(auth().hasFirebaseSession());
    EXPECT_FALSE(auth().firebaseUidOrNull());
    EXPECT_FALSE(auth().photoURL());
    EXPECT_FALSE(auth().isGoogleUser());
    EXPECT_FALSE(awaitOrFail(auth().refreshBackendSession(true))); // no stored Google session
    awaitOrFail(auth().signOut());
    // With no identity service or Google client to leave, signOut still tells the host to log out.
    EXPECT_EQ(host.calls, QStringList{u"logout"_s});
}

} // namespace
