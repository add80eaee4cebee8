#pragma once

#include "platform/cloud_identity.h"
#include "platform/cloud_identity_exception.h"
#include "platform/google_sign_in_client.h"
#include "platform/google_sign_in_platform_exception.h"

#include <map>
#include <QObject>

// The phone form's cloud identity service for tests, in memory. It sends no SMS: the codes it
// issues are read with lastSmsCode. Reactions of a phone verification arrive on a later turn of
// the event loop, as the real service's do. Any operation can be made to fail once with failNext.
class FakeCloudIdentity final : public CloudIdentity
{
public:
    // How the next phone verification goes after its code is sent.
    enum class PhoneOutcome { codeSent, autoVerified, autoRetrievalTimeout };

    std::optional<CloudIdentityUser> currentUser() const override;
    QCoro::Task<QString> idToken(bool forceRefresh) override;
    QCoro::Task<std::optional<CloudIdentityUser>> signInWithCustomToken(QString token) override;
    QCoro::Task<std::optional<CloudIdentityUser>> signInWithCredential(CloudCredential credential) override;
    QCoro::Task<void> verifyPhoneNumber(
        QString phoneNumber, std::optional<int> resendToken, PhoneVerificationHandlers handlers) override;
    QCoro::Task<void> linkWithCredential(CloudCredential credential) override;
    QCoro::Task<void> deleteCurrentUser() override;
    QCoro::Task<void> signOut() override;

    // Adds (or replaces) a user and gives its uid.
    QString addUser(CloudIdentityUser user);
    // Signs the user in at once, as a sign-in kept from an earlier run.
    void signIn(const QString &uid) { m_signedIn = uid; }
    // A custom token, as the back end issues one, that signs in this user.
    QString issueCustomToken(const QString &uid);
    // A Google account the fake Google client can give, whose tokens this service accepts.
    GoogleAccount googleAccount(const QString &email, const QString &name);
    // The last code "sent" to this number.
    std::optional<QString> lastSmsCode(const QString &phoneNumber) const;
    // The next call of the operation ("idToken", "signInWithCustomToken", "signInWithCredential",
    // "verifyPhoneNumber", "linkWithCredential", "deleteCurrentUser", "signOut") throws this.
    void failNext(const QString &operation, CloudIdentityException error);
    // currentUser fails, as a service that cannot be reached.
    bool unavailable = false;
    // Sign-ins succeed but give no user.
    bool signInGivesNoUser = false;
    // The next phone verification fails with this refusal instead of sending a code.
    std::optional<CloudIdentityException> phoneRefusal;
    PhoneOutcome phoneOutcome = PhoneOutcome::codeSent;

    std::map<QString, CloudIdentityUser> users; // by uid
    QStringList calls; // "idToken forced", "link google.com", "deleteCurrentUser", "signOut", ...

private:
    struct Verification
    {
        QString phoneNumber;
        QString code;
    };
    void throwIfScripted(const QString &operation);
    std::optional<CloudIdentityUser> signInAs(const QString &uid);
    QString userFor(const CloudCredential &credential);

    QObject m_context; // posted reactions die with the fake
    std::optional<QString> m_signedIn;
    std::map<QString, QString> m_customTokens; // token -> uid
    std::map<QString, std::pair<QString, QString>> m_googleTokens; // ID token -> e-mail, name
    std::map<QString, Verification> m_verifications; // by verification id
    std::map<QString, QString> m_lastCodes; // phone number -> code
    std::map<QString, CloudIdentityException> m_failures;
    int m_serial = 0;
};

// The phone form's Google sign-in client for tests: gives nextAccount (none: the user cancels).
class FakeGoogleSignInClient final : public GoogleSignInClient
{
public:
    QCoro::Task<std::optional<GoogleAccount>> signIn() override;
    QCoro::Task<void> signOut() override;
    QCoro::Task<void> disconnect() override;

    std::optional<GoogleAccount> nextAccount;
    // The next sign-in fails with this.
    std::optional<GoogleSignInPlatformException> failure;
    QStringList calls;
};
