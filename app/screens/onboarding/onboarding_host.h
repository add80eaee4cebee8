#pragma once

#include "models/user_profile.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QStringList>

// What the account screens and onboarding use of the one state object. The application installs
// it at start (an adapter over VorezController); the screens read it where the state object is.
class OnboardingHost
{
public:
    virtual ~OnboardingHost() = default;

    static OnboardingHost *current();
    static void setCurrent(OnboardingHost *host);

    virtual bool onboardingCompleted() const = 0;
    virtual std::optional<UserProfile> user() const = 0;
    virtual QCoro::Task<void> submit3StepOnboarding(QString age, QStringList improvements, QString name) = 0;
    virtual QCoro::Task<void> completeOnboarding() = 0;
};
