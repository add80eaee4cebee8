// The account service's roads through the cloud identity service and the Google sign-in client
// of the phone form. Nothing secret (tokens, codes, verification ids) is written to the log.

#include "services/auth_service.h"

#include "debug_log.h"
#include "models/firebase_identity.h"
#include "platform/cloud_identity_exception.h"
#include "platform/google_sign_in_client.h"
#include "services/account_host.h"
#include "services/api_exception.h"
#include "services/api_service.h"
#include "services/auth_texts.h"
#include "services/email_auth_exception.h"
#include "services/firestore_service.h"
#include "services/google_link_required_exception.h"

#include <QPointer>
#include <utility>

namespace {

// Signs people in to the cloud identity service by custom token, Google account or phone code,
// renews the back-end session and takes cloud accounts apart again. The sign-in coroutines obtain
// a cloud user and pass it to handleAuthSuccess, which links a waiting Google credential, syncs
// the Firestore profile and tells the host. A phone sign-in starts in sendPhoneOtp and ends in
// verifyOtp with a typed code, or in completeAutoVerification without one. The two m_pendingGoogle
// fields carry state between attempts: a refused Google sign-in fills them and the next successful
// sign-in uses them up.
const QString enterManually = QStringLiteral("Sign-in failed. Please enter the code manually.");

QString phoneErrorText(const std::exception &error)
{
    return QString::fromStdString(error.what());
}

// Turns an empty text into none, so callers can treat "missing" and "present but empty" as one
// case when they pick a fallback.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

QString phoneFailureText(const CloudIdentityException &failure)
{
    // The message is tested before the code, so a refusal that mentions the region gets this text
    // even when its code is one of those below, such as operation-not-allowed.
    if (failure.message.contains(QStringLiteral("region enabled")))
        return QStringLiteral(
            "SMS verification isn't available for this number yet. Please use Google or email sign-in.");
    const QString &code = failure.code;
    if (code == u"operation-not-allowed" || code == u"app-not-authorized")
        return QStringLiteral("Phone sign-in is unavailable right now. Please use Google or email sign-in.");
    if (code == u"invalid-phone-number")
        return QStringLiteral("The provided phone number is invalid.");
    if (code == u"too-many-requests")
        return QStringLiteral("Too many attempts. Please wait a few minutes and try again.");
    if (code == u"quota-exceeded")
        return QStringLiteral("We can't send more codes today. Please try again later or use another sign-in method.");
    // Codes not listed above end here, so a new code still gives the user a readable text.
    return QStringLiteral("Verification failed. Please try again.");
}

} // namespace

void AuthService::clearPendingGoogleLink()
{
    // Credential and email describe one refused attempt and are dropped together; a leftover email
    // would be compared for the wrong credential.
    m_pendingGoogleCredential.reset();
    m_pendingGoogleEmail.reset();
}

// Folds "nobody signed in" and "the service threw" into none. The small queries below build on it,
// so they report an absent user instead of throwing.
std::optional<CloudIdentityUser> AuthService::safeCurrentUser() const
{
    try {
        return m_identity->currentUser();
    } catch (const std::exception &) {
        return std::nullopt; // absent, as in the desktop form, or failing
    }
}

bool AuthService::hasFirebaseSession() const
{
    return safeCurrentUser().has_value();
}

std::optional<QString> AuthService::firebaseUidOrNull() const
{
    const std::optional<CloudIdentityUser> user = safeCurrentUser();
    return user ? std::optional<QString>(user->uid) : std::nullopt;
}

std::optional<QString> AuthService::photoURL() const
{
    // None has two causes here: there is no current user, or the user has no picture.
    const std::optional<CloudIdentityUser> user = safeCurrentUser();
    return user ? user->photoUrl : std::nullopt;
}

bool AuthService::isGoogleUser() const
{
    const std::optional<CloudIdentityUser> user = safeCurrentUser();
    // Looks through the providers of the account, not at the last sign-in, so an email account
    // that had Google linked later counts too.
    return user && user->providerIds.contains(CloudCredential::googleProvider);
}

// Reduces an account to one provider name, and the order of the tests decides. An account with
// both Google and phone is "google"; one with no provider ids but a phone number is "phone";
// whatever is left is "email".
QString AuthService::providerOf(const CloudIdentityUser &user)
{
    if (user.providerIds.contains(CloudCredential::googleProvider))
        return QStringLiteral("google");
    if (user.providerIds.contains(CloudCredential::phoneProvider) || nonEmpty(user.phoneNumber))
        return QStringLiteral("phone");
    return QStringLiteral("email");
}

QCoro::Task<UserProfile> AuthService::signInWithCustomToken(EmailAuthReply reply)
{
    // An empty token is treated like a missing one and refused before the identity service is
    // asked.
    const std::optional<QString> token = nonEmpty(reply.firebaseToken());
    if (!token)
        throw EmailAuthException(auth_texts::somethingWrong());
    // Declared outside the try because the rest of the sign-in runs after it: failures of
    // handleAuthSuccess reach the caller unchanged instead of being turned into the texts below.
    std::optional<CloudIdentityUser> user;
    try {
        auto signingIn = m_identity->signInWithCustomToken(*token);
        user = co_await signingIn;
    } catch (const CloudIdentityException &refused) {
        debugLog(QStringLiteral("[AuthService] signInWithCustomToken error: ") + refused.code);
        // A lost connection is the one refusal told apart; the other codes go to the log and the
        // user gets the general text.
        throw EmailAuthException(
            refused.code == u"network-request-failed" ? auth_texts::noInternet() : auth_texts::somethingWrong());
    }
    if (!user)
        throw EmailAuthException(auth_texts::somethingWrong());
    const std::optional<Json> serverUser = reply.user();
    // The name from the server's reply is handed on as a fallback; handleAuthSuccess uses it when
    // the cloud user has no display name.
    const QString name = serverUser ? json::readString(*serverUser, "name") : QString();
    auto adopting = handleAuthSuccess(QStringLiteral("email"), *user, name);
    co_return co_await adopting;
}

// The common end of the sign-in roads. The steps run strictly one after another, so a failing
// token request or profile sync throws before the host hears of a login.
QCoro::Task<UserProfile> AuthService::handleAuthSuccess(QString provider, CloudIdentityUser user, QString preferredName)
{
    // Linking comes first, while the user has just signed in. Its standard exceptions are caught
    // inside linkPendingGoogle, so a refused link does not spoil the sign-in.
    auto linking = linkPendingGoogle(user);
    co_await linking;
    auto tokening = m_identity->idToken(false);
    const QString idToken = co_await tokening;
    // The cloud display name wins, then a non-empty preferredName, then none. With an empty
    // display name and an empty preferredName the sync gets no name rather than an empty one.
    const std::optional<QString> name
        = nonEmpty(user.displayName) ? user.displayName : nonEmpty(std::optional<QString>(preferredName));
    auto syncing = FirestoreService::instance().syncUserOnAuth(
        provider, user.photoUrl, user.email, name, user.phoneNumber, user.uid);
    const UserProfile profile = co_await syncing;
    // Without a host the profile is still synced and returned; just the login step is left out.
    if (m_host) {
        auto adopting = m_host->loginWithFirebaseUser(provider, idToken, profile);
        co_await adopting;
    }
    co_return profile;
}

QCoro::Task<void> AuthService::linkPendingGoogle(CloudIdentityUser user)
{
    // Both fields are emptied before the first await and before the check, so a credential is
    // tried at most once: a mismatch discards it, and a second sign-in running meanwhile finds
    // nothing to link.
    const std::optional<CloudCredential> credential = std::exchange(m_pendingGoogleCredential, std::nullopt);
    const std::optional<QString> email = std::exchange(m_pendingGoogleEmail, std::nullopt);
    if (!credential || !shouldLinkPendingGoogle(email, user.email))
        co_return;
    // The user is already signed in at this point, so a failed link is logged and the sign-in goes
    // on without Google attached.
    try {
        auto linking = m_identity->linkWithCredential(*credential);
        co_await linking;
        debugLog(QStringLiteral("[AuthService] Google linked to existing account"));
    } catch (const CloudIdentityException &refused) {
        debugLog(QStringLiteral("[AuthService] Could not link Google: ") + refused.code);
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[AuthService] Could not link Google: ") + phoneErrorText(error));
    }
}

QCoro::Task<bool> AuthService::signInWithGoogleOnPhone()
{
    // A credential left from an earlier, abandoned attempt must not be linked to the account this
    // attempt signs in.
    clearPendingGoogleLink();
    try {
        // Signing out first lets signIn offer the choice of account again instead of reusing the
        // previous one.
        auto leaving = m_google->signOut();
        co_await leaving;
    } catch (const std::exception &) {
        // A client that was not signed in is as good as one signed out.
    }
    try {
        auto choosing = m_google->signIn();
        const std::optional<GoogleAccount> account = co_await choosing;
        // No account means that no choice was made. That is reported as false, not as an error.
        if (!account)
            co_return false;
        const CloudCredential credential = CloudCredential::google(account->idToken, account->accessToken);
        std::optional<CloudIdentityUser> user;
        try {
            auto signingIn = m_identity->signInWithCredential(credential);
            user = co_await signingIn;
        } catch (const CloudIdentityException &refused) {
            // Only this code leads to linking; the bare throw passes other refusals to the outer
            // handler, which logs them and sends them on to the caller.
            if (refused.code != u"account-exists-with-different-credential")
                throw;
            // The refusal's own credential and email are preferred, with those of the chosen
            // account as fallback. They are stored before the throw, so that once the user signs
            // in by another road, handleAuthSuccess finds them waiting.
            m_pendingGoogleCredential = refused.credential.value_or(credential);
            m_pendingGoogleEmail = refused.email ? refused.email : std::optional<QString>(account->email);
            throw GoogleLinkRequiredException(m_pendingGoogleEmail);
        }
        if (!user)
            co_return false;
        auto adopting = handleAuthSuccess(QStringLiteral("google"), *user, user->displayName.value_or(QString()));
        co_await adopting;
        co_return true;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[AuthService] signInWithGoogle error: ") + phoneErrorText(error));
        throw;
    }
}

QCoro::Task<void> AuthService::sendPhoneOtp(
    QString phoneNumber, std::optional<int> resendToken, PhoneOtpReactions reactions)
{
    // The handlers hold copies of the reactions because they can be called after this coroutine
    // has ended. Each reaction is optional and is tested before it is called.
    PhoneVerificationHandlers handlers;
    handlers.codeSent = [reactions](QString verificationId, std::optional<int> token) {
        debugLog(QStringLiteral("[AuthService] SMS OTP code sent!"));
        if (reactions.onCodeSent)
            reactions.onCodeSent(verificationId, token);
    };
    handlers.codeAutoRetrievalTimeout = [reactions](QString verificationId) {
        debugLog(QStringLiteral("[AuthService] Auto retrieval timed out"));
        if (reactions.onAutoRetrievalTimeout)
            reactions.onAutoRetrievalTimeout(verificationId);
    };
    // The credential may arrive when the service is already destroyed. The QPointer is then null
    // and the event is dropped instead of reaching a dead object.
    handlers.verificationCompleted = [self = QPointer<AuthService>(this), reactions](CloudCredential credential) {
        debugLog(QStringLiteral("[AuthService] Auto verification completed!"));
        if (self)
            self->completeAutoVerification(credential, reactions); // runs on by itself
    };
    handlers.verificationFailed = [reactions](const CloudIdentityException &failure) {
        debugLog(QStringLiteral("[AuthService] Phone verification failed: %1 - %2").arg(failure.code, failure.message));
        if (reactions.onError)
            reactions.onError(phoneFailureText(failure));
    };
    try {
        // The resend token is the one an earlier codeSent reported; a first request has none.
        auto asking = m_identity->verifyPhoneNumber(phoneNumber, resendToken, std::move(handlers));
        co_await asking;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[AuthService] sendPhoneOtp error: ") + phoneErrorText(error));
        // A request that fails outright ends in the same onError as a later verification failure,
        // so the form has one place to listen.
        if (reactions.onError)
            reactions.onError(phoneErrorText(error));
    }
}

QCoro::Task<void> AuthService::completeAutoVerification(CloudCredential credential, PhoneOtpReactions reactions)
{
    // The outcome is noted here and the reactions run after the try. Called inside it, an
    // onVerified that throws would be taken for a failed sign-in and trigger onError as well.
    bool signedIn = false;
    try {
        auto signingIn = m_identity->signInWithCredential(credential);
        const std::optional<CloudIdentityUser> user = co_await signingIn;
        // A missing user raises no exception; signedIn just stays false and the user is asked to
        // type the code.
        if (user) {
            auto adopting = handleAuthSuccess(QStringLiteral("phone"), *user, QString());
            co_await adopting;
            signedIn = true;
        }
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[AuthService] Auto-sign in error: ") + phoneErrorText(error));
    } catch (...) {
        debugLog(QStringLiteral("[AuthService] Auto-sign in error: unknown error"));
    }
    // Started without being awaited: nothing may leave it, a reaction's own failure included.
    try {
        // At most one of the two reactions runs, and onVerified only after handleAuthSuccess has
        // finished, so the profile is synced by then.
        if (signedIn && reactions.onVerified)
            reactions.onVerified(credential);
        else if (!signedIn && reactions.onError)
            reactions.onError(enterManually);
    } catch (...) {
        debugLog(QStringLiteral("[AuthService] Auto-sign in error: a reaction failed"));
    }
}

QCoro::Task<bool> AuthService::verifyOtp(QString code, QString verificationId)
{
    try {
        // The typed code counts only together with the verification id that codeSent delivered for
        // the same request. Unlike the automatic road, failures are rethrown here, because the
        // caller awaits the result.
        auto signingIn = m_identity->signInWithCredential(CloudCredential::phone(verificationId, code));
        const std::optional<CloudIdentityUser> user = co_await signingIn;
        if (!user)
            co_return false;
        auto adopting = handleAuthSuccess(QStringLiteral("phone"), *user, QString());
        co_await adopting;
        co_return true;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[AuthService] verifyOtp error: ") + phoneErrorText(error));
        throw;
    }
}

QCoro::Task<bool> AuthService::refreshPhoneSession(bool createIfMissing)
{
    const std::optional<CloudIdentityUser> user = safeCurrentUser();
    // Without a cloud user there is nothing to renew, and neither sign-out nor removal is
    // triggered.
    if (!user)
        co_return false;
    // Reactions await, which a handler cannot: note the outcome, react after.
    std::optional<QString> identityRefusal;
    bool accountDeleted = false;
    try {
        auto renewing = m_identity->idToken(true);
        const QString token = co_await renewing;
        // Profile fields come from the user read at the start; the token is the one just obtained.
        FirebaseIdentity identity{
            providerOf(*user), user->uid, token, user->email, user->displayName, user->photoUrl, user->phoneNumber};
        auto exchanging = ApiService::instance().firebaseLogin(identity, createIfMissing);
        co_await exchanging;
        co_return true;
    } catch (const CloudIdentityException &refused) {
        debugLog(QStringLiteral("[AuthService] Firebase session refresh failed: ") + refused.code);
        identityRefusal = refused.code;
    } catch (const ApiException &refused) {
        debugLog(QStringLiteral("[AuthService] Backend session refresh failed: %1 %2")
                     .arg(refused.statusCode)
                     .arg(refused.code.value_or(QString())));
        accountDeleted = refused.isAccountDeleted();
    } catch (const std::exception &error) {
        // Other failures, such as a broken connection, set neither outcome: the user stays signed
        // in and a later call can try again.
        debugLog(QStringLiteral("[AuthService] Session refresh deferred: ") + phoneErrorText(error));
    }
    // An empty identityRefusal equals none of these codes, so after a back-end refusal the
    // decision rests on accountDeleted alone.
    if (identityRefusal == u"user-token-expired") {
        auto signingOut = signOut();
        co_await signingOut;
    } else if (m_host
        && (accountDeleted || identityRefusal == u"user-not-found" || identityRefusal == u"user-disabled")) {
        // The second argument is false only for user-disabled. For user-not-found, and for a
        // deletion reported by the back end, where identityRefusal is empty, it is true.
        auto removing = m_host->handleAccountRemoved(false, identityRefusal != u"user-disabled");
        co_await removing;
    }
    co_return false;
}

QCoro::Task<void> AuthService::signOutCloudProviders()
{
    // Each step's failure is ignored: signing out goes on whatever a provider says.
    try {
        auto leaving = m_google->signOut();
        co_await leaving;
    } catch (const std::exception &) { }
    // Each step has a try of its own; in a shared one, a failed Google sign-out would skip the
    // disconnect and the cloud sign-out.
    try {
        auto disconnecting = m_google->disconnect();
        co_await disconnecting;
    } catch (const std::exception &) { }
    try {
        auto leaving = m_identity->signOut();
        co_await leaving;
    } catch (const std::exception &) { }
}

QCoro::Task<void> AuthService::removeCloudUser(QString uid, QString serverOutcome)
{
    try {
        // The user's data goes first, while the cloud user still exists: a deletion that depends
        // on this sign-in could not be made afterwards. A failure is logged and does not stop the
        // second step.
        auto deleting = FirestoreService::instance().deleteUserData(uid);
        co_await deleting;
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[AuthService] Firestore delete note: ") + phoneErrorText(error));
    }
    // With these two outcomes the server has removed the account or found none, so the device has
    // nothing left to delete. Any other text, an empty one included, goes on to the deletion
    // below.
    if (serverOutcome == u"deleted" || serverOutcome == u"not_found")
        co_return;
    try {
        auto removing = m_identity->deleteCurrentUser();
        co_await removing;
    } catch (const std::exception &error) {
        // Only logged: for the caller the removal ends normally even when the device's sign-in
        // stays behind.
        debugLog(QStringLiteral("[AuthService] Firebase sign-in could not be removed from the device: ")
            + phoneErrorText(error));
    }
}
