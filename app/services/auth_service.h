#pragma once

#include "models/email_auth_reply.h"
#include "models/email_code_check_result.h"
#include "models/email_code_send_result.h"
#include "models/user_profile.h"

#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class AccountHost;
class SharedFlight;

// Signs the user in and out. In the desktop form it works with the back end alone: e-mail and
// password with e-mail codes, password reset by code and the renewal of a stored desktop Google
// session. Errors for the screens are typed (EmailVerificationRequired, EmailAuthException,
// DesktopGoogleSignInException, AccountDeletionException).
class AuthService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthService)

public:
    static AuthService &instance();
    static void resetForTests();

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

    // The back-end client's token refresher. Single-flight: a caller arriving while a renewal
    // runs awaits that renewal's result or error, so one refresh token is posted once.
    QCoro::Task<bool> refreshBackendSession(bool createIfMissing);
    QCoro::Task<void> signOut();
    QCoro::Task<void> signOutProviders();
    QCoro::Task<void> deleteAccount();

    static QString messageFor(const EmailAuthReply &reply);
    static bool shouldLinkPendingGoogle(const std::optional<QString> &a, const std::optional<QString> &b);
    void clearPendingGoogleLink() { m_pendingGoogleEmail.reset(); }

    // Cloud-identity reads; the desktop form has no cloud identity.
    bool hasFirebaseSession() const { return false; }
    std::optional<QString> firebaseUidOrNull() const { return std::nullopt; }
    std::optional<QString> photoURL() const { return std::nullopt; }
    bool isGoogleUser() const { return false; }

private:
    AuthService() = default;

    QCoro::Task<UserProfile> signInWithServerReply(EmailAuthReply reply);
    QCoro::Task<bool> refreshWindowsSession(bool createIfMissing);
    static EmailCodeCheckResult checkFailure(const EmailAuthReply &reply);
    static EmailCodeSendResult sendFailure(const EmailAuthReply &reply);

    AccountHost *m_host = nullptr;
    std::optional<QString> m_pendingGoogleEmail;
    std::shared_ptr<SharedFlight> m_sessionRefresh;
};
