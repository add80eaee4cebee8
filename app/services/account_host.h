#pragma once

#include "json.h"
#include "models/user_profile.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

// What the account service needs of the state object, which installs itself at start.
class AccountHost
{
public:
    virtual ~AccountHost() = default;

    virtual QCoro::Task<void> loginWithServerAccount(UserProfile profile, Json serverUser) = 0;
    virtual QCoro::Task<void> loginWithFirebaseUser(QString provider, QString idToken, UserProfile profile) = 0;
    virtual QCoro::Task<void> logout() = 0;
    // Defaults of the state object: not by the user, notes erased.
    virtual QCoro::Task<void> handleAccountRemoved(bool byUser, bool eraseNotes) = 0;
    virtual std::optional<UserProfile> user() const = 0;
};
