/*
 * Holds one process-wide host pointer, null until setCurrent is called and never deleted here.
 */
#include "onboarding_host.h"

namespace {
OnboardingHost *&installedHost()
{
    static OnboardingHost *host = nullptr;
    return host;
}
} // namespace

OnboardingHost *OnboardingHost::current()
{
    return installedHost();
}

void OnboardingHost::setCurrent(OnboardingHost *host)
{
    installedHost() = host;
}
