/*
 * Turns sign-in, code, renewal, sign-out and deletion requests into back-end calls and hands the
 * outcome to the account host. The e-mail calls share one pattern: send the trimmed address, test
 * the status, then either go on or map the refusal to a typed exception or a result value. A
 * sign-in that succeeds ends in signInWithServerReply, which takes the cloud identity path or
 * gives the account to the host. Session renewals share one flight, and a session found to have
 * ended leads to a sign-out or to the removal of the account from the host.
 */
#include "services/auth_service.h"

#include "debug_log.h"
#include "platform/desktop/desktop_google_session_ended.h"
#include "platform/desktop/google_desktop_sign_in.h"
#include "platform/google_sign_in_client.h"
#include "platform/not_configured_cloud_identity.h"
#include "platform/not_configured_google_sign_in_client.h"
#include "platform/platform_caps.h"
#include "platform/stand_in_cloud_identity.h"
#include "services/account_deletion_exception.h"
#include "services/account_host.h"
#include "services/api_exception.h"
#include "services/api_service.h"
#include "services/auth_texts.h"
#include "services/backend_build_settings.h"
#include "services/email_auth_exception.h"
#include "services/email_verification_required.h"
#include "services/firestore_service.h"
#include "services/shared_flight.h"

namespace {

// The slot is built on first use and owns the single instance; filling or emptying it destroys the
// previous service, so references taken earlier must not be kept across a reset.
std::unique_ptr<AuthService> &authSlot()
{
    static std::unique_ptr<AuthService> instance;
    return instance;
}

// Stands in for the wait before another code may be asked for when the reply names none.
constexpr int defaultWait = 60;

bool accepted(const EmailAuthReply &reply)
{
    return reply.statusCode == 200 || reply.statusCode == 201;
}

} // namespace

EmailAuthException EmailAuthException::from(const EmailAuthReply &reply)
{
    return EmailAuthException(AuthService::messageFor(reply), reply.code());
}

AuthService &AuthService::instance()
{
    if (!authSlot()) {
        // This machine has no phone platform: the phone form signs in to a stand-in identity that
        // the build's identity host answers.
        std::unique_ptr<CloudIdentity> identity;
        if (PlatformCaps::hasFirebase())
            identity = std::make_unique<StandInCloudIdentity>(backend_build_settings::tokenHost());
        else
            identity = std::make_unique<NotConfiguredCloudIdentity>();
        authSlot().reset(new AuthService(std::move(identity), std::make_unique<NotConfiguredGoogleSignInClient>()));
    }
    return *authSlot();
}

void AuthService::resetForTests()
{
    authSlot().reset();
}

void AuthService::resetForTests(std::unique_ptr<CloudIdentity> identity, std::unique_ptr<GoogleSignInClient> google)
{
    authSlot().reset(new AuthService(std::move(identity), std::move(google)));
}

AuthService::AuthService(std::unique_ptr<CloudIdentity> identity, std::unique_ptr<GoogleSignInClient> google)
    : m_identity(std::move(identity))
    , m_google(std::move(google))
{ }

AuthService::~AuthService() = default;

// The order matters. Status 0 means no answer came, so nothing in the reply is read. The server's
// own text is used only when a code comes with it: a 429 with both shows that text, while a 429
// lacking either shows the fixed one below.
QString AuthService::messageFor(const EmailAuthReply &reply)
{
    if (reply.statusCode == 0)
        return auth_texts::noInternet();
    if (reply.code() && reply.message())
        return *reply.message();
    if (reply.statusCode == 429)
        return QStringLiteral("Too many attempts. Please wait a minute and try again.");
    return auth_texts::somethingWrong();
}

// Two missing addresses do not count as a match, so a link needs both to be known. Case and outer
// spaces are ignored.
bool AuthService::shouldLinkPendingGoogle(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a && b && a->trimmed().toLower() == b->trimmed().toLower();
}

QCoro::Task<UserProfile> AuthService::signInWithEmailPassword(QString email, QString password)
{
    const QString address = email.trimmed();
    // The mark must be taken before the request goes out, so that it covers the whole time in
    // which the server may read the account.
    PendingXp::ReadHandle read = accountReadStarted();
    auto asking = ApiService::instance().login(address, password);
    const EmailAuthReply reply = co_await asking;
    // Tested ahead of the general refusal, because this one needs its own exception: it carries
    // the address and password the code screen needs to go on. The address named by the server
    // wins over the typed one.
    if (reply.code() == QStringLiteral("EMAIL_NOT_VERIFIED")) {
        const QString named = json::readOptString(reply.body, "email").value_or(address);
        throw EmailVerificationRequired(named, password, false, reply.retryAfter().value_or(defaultWait));
    }
    if (!accepted(reply))
        throw EmailAuthException::from(reply);
    auto finishing = signInWithServerReply(reply, std::move(read));
    co_return co_await finishing;
}

QCoro::Task<void> AuthService::registerWithEmailPassword(QString email, QString name, QString password)
{
    const QString address = email.trimmed();
    auto asking = ApiService::instance().registerAccount(address, name.trimmed(), password);
    const EmailAuthReply reply = co_await asking;
    if (!accepted(reply))
        throw EmailAuthException::from(reply);
    // An accepted registration signs nobody in yet. Throwing here sends the caller down the same
    // verification path as a sign-in with an unverified address; the flag is true here and false
    // there.
    throw EmailVerificationRequired(address, password, true, reply.retryAfter().value_or(defaultWait));
}

PendingXp::ReadHandle AuthService::accountReadStarted() const
{
    return m_host ? m_host->accountReadStarted() : nullptr;
}

// Final step for both a password sign-in and a verified e-mail code. On the cloud identity path
// the read mark is not passed on; otherwise it moves to the host together with the account.
QCoro::Task<UserProfile> AuthService::signInWithServerReply(EmailAuthReply reply, PendingXp::ReadHandle read)
{
    if (PlatformCaps::hasFirebase()) {
        auto signingIn = signInWithCustomToken(reply);
        co_return co_await signingIn;
    }
    const std::optional<Json> user = reply.user();
    // Adopting the account needs all three: a user in the reply, a token held by the API client
    // and a host to take it. If one is missing, the sign-in fails although the server accepted it.
    if (!user || !ApiService::instance().token() || !m_host)
        throw EmailAuthException(auth_texts::somethingWrong());
    const UserProfile profile = UserProfile::fromJson(*user);
    auto adopting = m_host->loginWithServerAccount(profile, *user, std::move(read));
    co_await adopting;
    co_return profile;
}

QCoro::Task<EmailCodeSendResult> AuthService::sendEmailVerificationCode(QString email, QString password)
{
    auto asking = ApiService::instance().sendSignupCode(email.trimmed(), password);
    const EmailAuthReply reply = co_await asking;
    if (!accepted(reply))
        co_return sendFailure(reply);
    // No code was sent in this case, so the result carries no wait.
    if (reply.status() == QStringLiteral("already_verified"))
        co_return EmailCodeSendResult{EmailCodeSendStatus::alreadyVerified, std::nullopt, std::nullopt};
    co_return EmailCodeSendResult{EmailCodeSendStatus::sent, reply.retryAfter().value_or(defaultWait), std::nullopt};
}

// Verifying also signs the user in, so the read mark is taken before the request, as for a
// password sign-in.
QCoro::Task<EmailCodeCheckResult> AuthService::verifyEmailCode(QString email, QString password, QString code)
{
    PendingXp::ReadHandle read = accountReadStarted();
    auto asking = ApiService::instance().verifySignupCode(email.trimmed(), password, code);
    const EmailAuthReply reply = co_await asking;
    if (!accepted(reply))
        co_return checkFailure(reply);
    // A refused sign-in becomes a failed result with its message, in line with the other outcomes
    // of this method. Other exception types still reach the caller.
    try {
        auto finishing = signInWithServerReply(reply, std::move(read));
        co_await finishing;
    } catch (const EmailAuthException &error) {
        co_return EmailCodeCheckResult{EmailCodeCheckStatus::failed, error.message};
    }
    co_return EmailCodeCheckResult{EmailCodeCheckStatus::verified, std::nullopt};
}

QCoro::Task<EmailCodeSendResult> AuthService::sendPasswordResetCode(QString email)
{
    auto asking = ApiService::instance().sendPasswordResetCode(email.trimmed());
    const EmailAuthReply reply = co_await asking;
    if (!accepted(reply))
        co_return sendFailure(reply);
    co_return EmailCodeSendResult{EmailCodeSendStatus::sent, reply.retryAfter().value_or(defaultWait), std::nullopt};
}

QCoro::Task<EmailCodeCheckResult> AuthService::checkPasswordResetCode(QString email, QString code)
{
    auto asking = ApiService::instance().verifyPasswordResetCode(email.trimmed(), code);
    const EmailAuthReply reply = co_await asking;
    // Success only confirms the code; nobody is signed in, and the same code is sent again with
    // the new password.
    co_return accepted(reply) ? EmailCodeCheckResult{EmailCodeCheckStatus::verified, std::nullopt}
                              : checkFailure(reply);
}

QCoro::Task<EmailCodeCheckResult> AuthService::resetPasswordWithCode(QString email, QString code, QString newPassword)
{
    auto asking = ApiService::instance().completePasswordReset(email.trimmed(), code, newPassword);
    const EmailAuthReply reply = co_await asking;
    co_return accepted(reply) ? EmailCodeCheckResult{EmailCodeCheckStatus::verified, std::nullopt}
                              : checkFailure(reply);
}

EmailCodeSendResult AuthService::sendFailure(const EmailAuthReply &reply)
{
    if (reply.statusCode == 0)
        return {EmailCodeSendStatus::offline, std::nullopt, std::nullopt};
    // Only this refusal gives a wait to count down; the other failures leave it empty.
    if (reply.code() == QStringLiteral("TOO_SOON"))
        return {EmailCodeSendStatus::tooSoon, reply.retryAfter().value_or(defaultWait), reply.message()};
    return {EmailCodeSendStatus::failed, std::nullopt, messageFor(reply)};
}

EmailCodeCheckResult AuthService::checkFailure(const EmailAuthReply &reply)
{
    if (reply.statusCode == 0)
        return {EmailCodeCheckStatus::offline, std::nullopt};
    const std::optional<QString> code = reply.code();
    if (code == QStringLiteral("WRONG_CODE"))
        return {EmailCodeCheckStatus::wrong, reply.message()};
    // In these three cases typing another code cannot help, so the screen is told to ask for a new
    // one. A merely wrong code, handled above, can be tried again.
    if (code == QStringLiteral("EXPIRED") || code == QStringLiteral("NO_CODE")
        || code == QStringLiteral("TOO_MANY_ATTEMPTS"))
        return {EmailCodeCheckStatus::mustResend, reply.message()};
    return {EmailCodeCheckStatus::failed, messageFor(reply)};
}

QCoro::Task<bool> AuthService::signInWithGoogle()
{
    if (PlatformCaps::hasFirebase()) {
        auto signingIn = signInWithGoogleOnPhone();
        co_return co_await signingIn;
    }
    auto asking = GoogleDesktopSignIn::instance().signIn();
    co_await asking; // throws "Google sign-in is not set up in this build."
    co_return false;
}

QCoro::Task<bool> AuthService::refreshBackendSession(bool createIfMissing)
{
    // The flight is started with the first caller's createIfMissing; a caller that joins it gets
    // that result whatever value it passed itself.
    if (!m_sessionRefresh)
        m_sessionRefresh = SharedFlight::start([this, createIfMissing] {
            return PlatformCaps::hasFirebase() ? refreshPhoneSession(createIfMissing)
                                               : refreshWindowsSession(createIfMissing);
        });
    // This copy keeps the flight alive for the wait, even if another waiter clears the member
    // first.
    std::shared_ptr<SharedFlight> flight = m_sessionRefresh;
    std::exception_ptr failure;
    bool renewed = false;
    try {
        auto waiting = SharedFlight::wait(flight);
        renewed = co_await waiting;
    } catch (...) {
        // Held back rather than passed on at once, so that the member is cleared after a failure
        // too and the next call starts a new renewal.
        failure = std::current_exception();
    }
    // Several waiters wake from one flight. The comparison stops a late one from dropping a newer
    // flight begun in the meantime.
    if (m_sessionRefresh == flight)
        m_sessionRefresh.reset();
    if (failure)
        std::rethrow_exception(failure);
    co_return renewed;
}

QCoro::Task<bool> AuthService::refreshWindowsSession(bool createIfMissing)
{
    // Reactions await, which a handler cannot: note the outcome, react after.
    std::optional<DesktopGoogleSessionEnd> ended;
    bool accountDeleted = false;
    try {
        auto renewing = GoogleDesktopSignIn::instance().freshIdToken();
        const std::optional<GoogleDesktopSignIn::IdToken> fresh = co_await renewing;
        // Without a fresh token there is nothing to exchange: the renewal reports false and the
        // account is left as it is.
        if (!fresh)
            co_return false;
        const std::optional<UserProfile> profile = m_host ? m_host->user() : std::nullopt;
        FirebaseIdentity identity{QStringLiteral("google"), fresh->uid, fresh->idToken,
            profile ? std::optional<QString>(profile->email) : std::nullopt,
            profile ? std::optional<QString>(profile->name) : std::nullopt, profile ? profile->avatarUrl : std::nullopt,
            std::nullopt};
        auto exchanging = ApiService::instance().firebaseLogin(identity, createIfMissing);
        co_await exchanging;
        // The exchange reports refusals by throwing, so reaching this line counts as renewed.
        co_return true;
    } catch (const DesktopGoogleSessionEnded &error) {
        debugLog(QStringLiteral("[AuthService] Google session on Windows ended: ") + enumText(error.reason));
        ended = error.reason;
    } catch (const ApiException &refused) {
        debugLog(QStringLiteral("[AuthService] Backend session refresh failed: %1 %2")
                     .arg(refused.statusCode)
                     .arg(refused.code.value_or(QString())));
        accountDeleted = refused.isAccountDeleted();
    }
    // An expired session is a plain sign-out. Other endings, and an account the back end reports
    // as deleted, remove the account from the host. The second argument is false only for a
    // disabled account: with accountDeleted set and no ending noted, the empty optional differs
    // from disabled, so it is true. Other back-end refusals just return false and keep the user
    // signed in.
    if (ended == DesktopGoogleSessionEnd::expired) {
        auto signingOut = signOut();
        co_await signingOut;
    } else if ((ended || accountDeleted) && m_host) {
        auto removing = m_host->handleAccountRemoved(false, ended != DesktopGoogleSessionEnd::disabled);
        co_await removing;
    }
    co_return false;
}

// The providers are left first and the host logs out last; without a host only the provider part
// runs.
QCoro::Task<void> AuthService::signOut()
{
    auto leaving = signOutProviders();
    co_await leaving;
    if (m_host) {
        auto loggingOut = m_host->logout();
        co_await loggingOut;
    }
}

QCoro::Task<void> AuthService::signOutProviders()
{
    // Dropped first, so a Google credential waiting to be linked cannot be joined to the next
    // account that signs in.
    clearPendingGoogleLink();
    if (PlatformCaps::isDesktop()) {
        try {
            auto clearing = GoogleDesktopSignIn::instance().clear();
            co_await clearing;
        } catch (const std::exception &) {
            // Signing out goes on whatever a provider says.
        }
    }
    auto leaving = signOutCloudProviders();
    co_await leaving;
}

QCoro::Task<void> AuthService::deleteAccount()
{
    // Read before the deletion, because the uid is needed for the clean-up after it.
    const std::optional<CloudIdentityUser> cloudUser = safeCurrentUser();
    std::optional<QString> idToken;
    if (cloudUser) {
        // A failed renewal does not stop the deletion; the request then goes out without an ID
        // token.
        try {
            auto renewing = m_identity->idToken(true);
            idToken = co_await renewing;
        } catch (const std::exception &error) {
            debugLog(QStringLiteral("[AuthService] Could not refresh ID token before deletion: ")
                + QString::fromStdString(error.what()));
        }
    }
    auto deleting = ApiService::instance().deleteAccount(idToken);
    const DeleteAccountResult result = co_await deleting;
    // Local state is touched only after the server confirms. A refusal leaves here, with the cloud
    // user and the host's account unchanged.
    if (!result.deleted)
        throw AccountDeletionException(
            result.error.value_or(QStringLiteral("Could not delete your account. Please try again.")));
    if (cloudUser) {
        // The server's report on the cloud sign-in goes along, so the clean-up can act on what was
        // already done there.
        auto cleaning = removeCloudUser(cloudUser->uid, result.firebaseSignIn);
        co_await cleaning;
    }
    if (m_host) {
        auto removing = m_host->handleAccountRemoved(true, true);
        co_await removing;
    }
}
