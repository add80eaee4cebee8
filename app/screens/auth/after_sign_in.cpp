/*
 * Moves the user on once signed in: unfinished onboarding takes precedence and skips the callback,
 * and without a callback the stack goes back to its first page.
 */
#include "after_sign_in.h"

#include "navigation/navigator.h"
#include "screens/onboarding/onboarding_host.h"
#include "screens/onboarding/onboarding_screen.h"

void navigateAfterAuth(QWidget *screen, const std::function<void()> &onSignedIn, SignedInFrom from)
{
    Navigator *navigator = Navigator::of(screen);
    if (!navigator)
        return;
    OnboardingHost *host = OnboardingHost::current();
    // No current host counts as onboarding completed.
    if (host && !host->onboardingCompleted()) {
        auto *onboarding = new OnboardingScreen(*host);
        if (from == SignedInFrom::signInScreen)
            navigator->replaceTop(onboarding);
        else
            navigator->pushRouteAndRemoveAll(onboarding);
        return;
    }
    if (!onSignedIn) {
        navigator->popToFirst();
        return;
    }
    // The screen may be deleted with its route: keep what is needed first.
    const std::function<void()> callback = onSignedIn;
    Route *own = navigator->routeOf(screen);
    if (!own) {
        navigator->popToFirst();
    } else if (from == SignedInFrom::codeScreen) {
        navigator->removeRoute(own);
    } else {
        // From first, own, A, B this removes B, then A, and stops with own on top; the null test
        // ends the loop on an empty stack.
        while (navigator->topRoute() && navigator->topRoute() != own)
            navigator->removeRoute(navigator->topRoute());
    }
    callback();
}
