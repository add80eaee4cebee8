#pragma once

#include "services/account_host.h"

#include <functional>
#include <memory>
#include <QStringList>

// Records what the account service asked of the state object.
class FakeAccountHost final : public AccountHost
{
public:
    PendingXp::ReadHandle accountReadStarted() override
    {
        requestsAtRead = requestsSent ? requestsSent() : 0;
        return std::make_shared<const PendingXp::Read>();
    }
    QCoro::Task<void> loginWithServerAccount(UserProfile profile, Json, PendingXp::ReadHandle) override
    {
        m_user = profile;
        calls.append(QStringLiteral("loginWithServerAccount"));
        co_return;
    }
    QCoro::Task<void> loginWithFirebaseUser(QString provider, QString idToken, UserProfile profile) override
    {
        m_user = profile;
        lastIdToken = idToken;
        calls.append(QStringLiteral("loginWithFirebaseUser ") + provider);
        co_return;
    }
    QCoro::Task<void> logout() override
    {
        m_user.reset();
        calls.append(QStringLiteral("logout"));
        co_return;
    }
    QCoro::Task<void> handleAccountRemoved(bool byUser, bool eraseNotes) override
    {
        m_user.reset();
        calls.append(QStringLiteral("handleAccountRemoved byUser=%1 eraseNotes=%2").arg(byUser).arg(eraseNotes));
        co_return;
    }
    std::optional<UserProfile> user() const override { return m_user; }

    QStringList calls;
    // How many requests had reached the back end when the last account read was marked.
    std::function<int()> requestsSent;
    int requestsAtRead = -1;
    QString lastIdToken; // of the last cloud-identity sign-in

private:
    std::optional<UserProfile> m_user;
};
