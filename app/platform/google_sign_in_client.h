#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

// A Google account chosen in the Google sign-in client, with its tokens.
struct GoogleAccount
{
    QString email;
    std::optional<QString> displayName;
    QString idToken;
    QString accessToken;
};

// The Google sign-in client of the phone form (scopes "email" and "profile"). Its own failures
// throw GoogleSignInPlatformException.
class GoogleSignInClient
{
public:
    virtual ~GoogleSignInClient() = default;

    // None when the user cancelled.
    virtual QCoro::Task<std::optional<GoogleAccount>> signIn() = 0;
    virtual QCoro::Task<void> signOut() = 0;
    virtual QCoro::Task<void> disconnect() = 0;
};
