/*
 * In-memory double for the two host interfaces used by the account and onboarding screens.
 * Sign-ins store a profile that user() hands back, and the public members let a test choose
 * outcomes beforehand and read them afterwards.
 */
#pragma once

#include "screens/onboarding/onboarding_host.h"
#include "services/account_host.h"

#include <QStringList>
#include <stdexcept>

// Stands where the state object stands for the account screens: it adopts sign-ins from the
// account service and answers onboarding, recording what it was asked.
class FakeStateObject final : public AccountHost, public OnboardingHost
{
public:
    PendingXp::ReadHandle accountReadStarted() override { return std::make_shared<const PendingXp::Read>(); }
    QCoro::Task<void> loginWithServerAccount(UserProfile profile, Json, PendingXp::ReadHandle) override
    {
        // Throws before anything is stored, so a failed login leaves the user and the call list as
        // they were.
        if (failLogin)
            throw std::runtime_error("store broken");
        m_user = profile;
        calls.append(QStringLiteral("login ") + profile.email);
        co_return;
    }
    QCoro::Task<void> loginWithFirebaseUser(QString, QString, UserProfile profile) override
    {
        m_user = profile;
        co_return;
    }
    QCoro::Task<void> logout() override
    {
        m_user.reset();
        // Signing out also forgets the onboarding; a test that signs in again and expects to skip
        // it must set the flag first.
        completed = false;
        calls.append(QStringLiteral("logout"));
        co_return;
    }
    QCoro::Task<void> handleAccountRemoved(bool, bool) override
    {
        m_user.reset();
        co_return;
    }
    std::optional<UserProfile> user() const override { return m_user; }
    void setUser(std::optional<UserProfile> user) { m_user = std::move(user); }

    bool onboardingCompleted() const override { return completed; }
    QCoro::Task<void> submit3StepOnboarding(QString age, QStringList improvements, QString name) override
    {
        // Recorded before the failure is raised, so a refused submit appears too, for example
        // "submit 35 - 44 | A, B | Ann".
        calls.append(QStringLiteral("submit %1 | %2 | %3").arg(age, improvements.join(QStringLiteral(", ")), name));
        if (failSubmit)
            throw std::runtime_error("disk full");
        co_return;
    }
    QCoro::Task<void> completeOnboarding() override
    {
        completed = true;
        calls.append(QStringLiteral("complete"));
        co_return;
    }

    QStringList calls;
    // True by default, so sign-in tests stay clear of onboarding unless they ask for it.
    bool completed = true;
    bool failSubmit = false;
    bool failLogin = false;

private:
    std::optional<UserProfile> m_user;
};
