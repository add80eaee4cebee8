/*
 * Passes the onboarding calls on to the VorezController instance, looked up again at each call,
 * and holds no state.
 */
#include "vorez_onboarding_host.h"

#include "state/vorez_controller.h"

void VorezOnboardingHost::install()
{
    // The static object lives until the program ends, so the pointer given to setCurrent stays
    // valid after this function returns.
    static VorezOnboardingHost host;
    OnboardingHost::setCurrent(&host);
}

bool VorezOnboardingHost::onboardingCompleted() const
{
    return VorezController::instance().onboardingCompleted();
}

std::optional<UserProfile> VorezOnboardingHost::user() const
{
    return VorezController::instance().user();
}

QCoro::Task<void> VorezOnboardingHost::submit3StepOnboarding(QString age, QStringList improvements, QString name)
{
    return VorezController::instance().submit3StepOnboarding(std::move(age), std::move(improvements), std::move(name));
}

QCoro::Task<void> VorezOnboardingHost::completeOnboarding()
{
    return VorezController::instance().completeOnboarding();
}
