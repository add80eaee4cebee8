#pragma once

#include "platform/cloud_identity.h"

#include <chrono>
#include <QObject>

class QNetworkAccessManager;

// The phone form's cloud identity on this machine, which has no phone platform: it signs in with
// the custom token of an e-mail sign-in at the identity host the build names (the stand-in back
// end answers it). Like the platform's identity it keeps its session across restarts: the user's
// record stays in the settings store and its ID token in protected form until sign-out. Google and
// phone-number sign-ins are refused as not offered. Its ID tokens do not expire, so a forced
// renewal gives the one it holds.
class StandInCloudIdentity final : public QObject, public CloudIdentity
{
public:
    static inline const QString userKey = QStringLiteral("stand_in_identity_user");
    static inline const QString idTokenKey = QStringLiteral("stand_in_identity_token");

    // Takes up the user of an earlier run, if one is still signed in.
    explicit StandInCloudIdentity(QString tokenHost, std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

    std::optional<CloudIdentityUser> currentUser() const override;
    QCoro::Task<QString> idToken(bool forceRefresh) override;
    QCoro::Task<std::optional<CloudIdentityUser>> signInWithCustomToken(QString token) override;
    QCoro::Task<std::optional<CloudIdentityUser>> signInWithCredential(CloudCredential credential) override;
    QCoro::Task<void> verifyPhoneNumber(
        QString phoneNumber, std::optional<int> resendToken, PhoneVerificationHandlers handlers) override;
    QCoro::Task<void> linkWithCredential(CloudCredential credential) override;
    QCoro::Task<void> deleteCurrentUser() override;
    QCoro::Task<void> signOut() override;

private:
    QCoro::Task<void> keepSession();
    QCoro::Task<void> forgetSession();

    QString m_tokenHost;
    std::chrono::milliseconds m_timeLimit;
    QNetworkAccessManager *m_network;
    std::optional<CloudIdentityUser> m_user;
    QString m_idToken; // empty until read back from the store after a restart
};
