#pragma once

#include <chrono>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

// Keeps a Google identity alive on the desktop: one refresh token in the settings store (in
// protected form), exchanged at the identity service's token endpoint for a fresh ID token.
// An interactive Google sign-in is not part of this build.
class GoogleDesktopSignIn final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoogleDesktopSignIn)

public:
    struct IdToken
    {
        QString idToken;
        QString uid;
    };

    static inline const QString refreshTokenKey = QStringLiteral("win_google_refresh_v1");

    static GoogleDesktopSignIn &instance();
    // Test hook: a fresh instance using this token host, API key and time limit.
    static void resetForTests(const QString &tokenHost, const QString &apiKey,
        std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

    // None without a stored session or a usable answer; throws DesktopGoogleSessionEnded on a
    // definite refusal, the transport error or time-out otherwise.
    QCoro::Task<std::optional<IdToken>> freshIdToken();
    QCoro::Task<void> saveRefreshToken(QString token);
    QCoro::Task<void> clear();
    // Nothing in this build waits for an interactive sign-in, so there is nothing to end.
    void cancel() { }
    // Always throws DesktopGoogleSignInException "Google sign-in is not set up in this build.".
    QCoro::Task<void> signIn();

private:
    GoogleDesktopSignIn(QString tokenHost, QString apiKey, std::chrono::milliseconds timeLimit);

    QString m_tokenHost;
    QString m_apiKey;
    std::chrono::milliseconds m_timeLimit;
    QNetworkAccessManager *m_network;
};
