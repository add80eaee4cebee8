#pragma once

#include "json.h"
#include "models/user_profile.h"
#include "state/pending_xp.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QString>

// What the account service needs of the state object, which installs itself at start.
class AccountHost
{
public:
    virtual ~AccountHost() = default;

    // Marks a read of the account's figures as begun: taken before a sign-in's request is sent and
    // handed back with the record it answers, so XP changes answered meanwhile are not taken as in it.
    virtual PendingXp::ReadHandle accountReadStarted() = 0;
    virtual QCoro::Task<void> loginWithServerAccount(UserProfile profile, Json serverUser, PendingXp::ReadHandle read)
        = 0;
    virtual QCoro::Task<void> loginWithFirebaseUser(QString provider, QString idToken, UserProfile profile) = 0;
    virtual QCoro::Task<void> logout() = 0;
    // Defaults of the state object: not by the user, notes erased.
    virtual QCoro::Task<void> handleAccountRemoved(bool byUser, bool eraseNotes) = 0;
    virtual std::optional<UserProfile> user() const = 0;
};
