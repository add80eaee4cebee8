#include "after_sign_in.h"

#include "navigation/navigator.h"
#include "screens/onboarding/onboarding_host.h"
#include "screens/onboarding/onboarding_screen.h"

void navigateAfterAuth(QWidget *screen, const std::function<void()> &onSignedIn, OnboardingPlacement placement)
{
    Navigator *navigator = Navigator::of(screen);
    if (!navigator)
        return;
    OnboardingHost *host = OnboardingHost::current();
    if (host && !host->onboardingCompleted()) {
        auto *onboarding = new OnboardingScreen(*host);
        if (placement == OnboardingPlacement::replaceTop)
            navigator->replaceTop(onboarding);
        else
            navigator->pushRouteAndRemoveAll(onboarding);
        return;
    }
    if (!onSignedIn) {
        navigator->popToFirst();
        return;
    }
    const std::function<void()> callback = onSignedIn;
    Route *own = navigator->routeOf(screen);
    if (!own) {
        navigator->popToFirst();
    } else {
        while (navigator->topRoute() && navigator->topRoute() != own)
            navigator->removeRoute(navigator->topRoute());
    }
    callback();
}
