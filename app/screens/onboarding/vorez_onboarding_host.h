#pragma once

#include "onboarding_host.h"

// The one state object as the account screens and onboarding see it. It reads the instance in
// force at every call, so a state object made anew (tests) is followed.
class VorezOnboardingHost final : public OnboardingHost
{
public:
    // Makes the adapter the host the screens use; the application calls it once at start.
    static void install();

    bool onboardingCompleted() const override;
    std::optional<UserProfile> user() const override;
    QCoro::Task<void> submit3StepOnboarding(QString age, QStringList improvements, QString name) override;
    QCoro::Task<void> completeOnboarding() override;
};
