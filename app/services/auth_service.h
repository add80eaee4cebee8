#pragma once

#include "models/email_auth_reply.h"
#include "models/email_code_check_result.h"
#include "models/email_code_send_result.h"
#include "models/user_profile.h"
#include "platform/cloud_identity.h"
#include "state/pending_xp.h"

#include <functional>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class AccountHost;
class GoogleSignInClient;
class SharedFlight;

// What a phone-number sign-in reports, whenever the identity service does; each may come after
// the screen that asked has closed.
struct PhoneOtpReactions
{
    std::function<void(CloudCredential)> onVerified; // read and verified by the device; signed in
    std::function<void(QString verificationId)> onAutoRetrievalTimeout;
    std::function<void(QString verificationId, std::optional<int> resendToken)> onCodeSent;
    std::function<void(QString message)> onError;
};

// Signs the user in and out. In the desktop form it works with the back end alone: e-mail and
// password with e-mail codes, password reset by code and the renewal of a stored desktop Google
// session. In the phone form the cloud identity service holds the signed-in user as well, and
// Google and phone-number sign-ins are offered. Errors for the screens are typed
// (EmailVerificationRequired, EmailAuthException, DesktopGoogleSignInException,
// GoogleLinkRequiredException, AccountDeletionException, CloudIdentityException).
class AuthService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthService)

public:
    static AuthService &instance();
    static void resetForTests();
    // Test hook: a fresh instance over these phone-form services.
    static void resetForTests(std::unique_ptr<CloudIdentity> identity, std::unique_ptr<GoogleSignInClient> google);
    ~AuthService() override;

    // The state object installs itself; without it sign-ins cannot be adopted.
    void setAccountHost(AccountHost *host) { m_host = host; }

    QCoro::Task<UserProfile> signInWithEmailPassword(QString email, QString password);
    // Completes only by throwing: EmailVerificationRequired when the account was made.
    QCoro::Task<void> registerWithEmailPassword(QString email, QString name, QString password);
    QCoro::Task<EmailCodeSendResult> sendEmailVerificationCode(QString email, QString password);
    QCoro::Task<EmailCodeCheckResult> verifyEmailCode(QString email, QString password, QString code);
    void abandonEmailVerification() { clearPendingGoogleLink(); }
    QCoro::Task<EmailCodeSendResult> sendPasswordResetCode(QString email);
    QCoro::Task<EmailCodeCheckResult> checkPasswordResetCode(QString email, QString code);
    QCoro::Task<EmailCodeCheckResult> resetPasswordWithCode(QString email, QString code, QString newPassword);
    QCoro::Task<bool> signInWithGoogle();
    // Phone form. Completes when the request is handed over; the outcome comes as reactions.
    QCoro::Task<void> sendPhoneOtp(QString phoneNumber, std::optional<int> resendToken, PhoneOtpReactions reactions);
    // Phone form: true once signed in, false when the service signed nobody in; rethrows the
    // identity service's refusal.
    QCoro::Task<bool> verifyOtp(QString code, QString verificationId);

    // The back-end client's token refresher. Single-flight: a caller arriving while a renewal
    // runs awaits that renewal's result or error, so one refresh token is posted once.
    QCoro::Task<bool> refreshBackendSession(bool createIfMissing);
    QCoro::Task<void> signOut();
    QCoro::Task<void> signOutProviders();
    QCoro::Task<void> deleteAccount();

    static QString messageFor(const EmailAuthReply &reply);
    static bool shouldLinkPendingGoogle(const std::optional<QString> &a, const std::optional<QString> &b);
    void clearPendingGoogleLink();

    // Cloud-identity reads; the desktop form has no cloud identity, so they read none.
    bool hasFirebaseSession() const;
    std::optional<QString> firebaseUidOrNull() const;
    std::optional<QString> photoURL() const;
    bool isGoogleUser() const;

private:
    AuthService(std::unique_ptr<CloudIdentity> identity, std::unique_ptr<GoogleSignInClient> google);

    // The host's mark of a sign-in's account read, taken before its request is sent; none without a host.
    PendingXp::ReadHandle accountReadStarted() const;
    QCoro::Task<UserProfile> signInWithServerReply(EmailAuthReply reply, PendingXp::ReadHandle read);
    QCoro::Task<bool> refreshWindowsSession(bool createIfMissing);
    static EmailCodeCheckResult checkFailure(const EmailAuthReply &reply);
    static EmailCodeSendResult sendFailure(const EmailAuthReply &reply);

    // Phone form (auth_service_phone.cpp).
    QCoro::Task<UserProfile> signInWithCustomToken(EmailAuthReply reply);
    QCoro::Task<bool> signInWithGoogleOnPhone();
    QCoro::Task<UserProfile> handleAuthSuccess(QString provider, CloudIdentityUser user, QString preferredName);
    QCoro::Task<void> linkPendingGoogle(CloudIdentityUser user);
    QCoro::Task<void> completeAutoVerification(CloudCredential credential, PhoneOtpReactions reactions);
    QCoro::Task<bool> refreshPhoneSession(bool createIfMissing);
    QCoro::Task<void> signOutCloudProviders();
    QCoro::Task<void> removeCloudUser(QString uid, QString serverOutcome);
    static QString providerOf(const CloudIdentityUser &user);
    std::optional<CloudIdentityUser> safeCurrentUser() const;

    AccountHost *m_host = nullptr;
    std::unique_ptr<CloudIdentity> m_identity;
    std::unique_ptr<GoogleSignInClient> m_google;
    std::optional<CloudCredential> m_pendingGoogleCredential;
    std::optional<QString> m_pendingGoogleEmail;
    std::shared_ptr<SharedFlight> m_sessionRefresh;
};
