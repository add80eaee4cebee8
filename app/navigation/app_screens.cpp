/*
 * Creates the account screens without passing a parent, so the caller has to take over the widget.
 */
#include "navigation/app_screens.h"

#include "screens/auth/auth_screen.h"
#include "screens/onboarding/onboarding_host.h"
#include "screens/onboarding/onboarding_screen.h"

namespace AppScreens {

QWidget *auth(AuthForm form, std::function<void()> onDone)
{
    return new AuthScreen(form == AuthForm::signIn, std::move(onDone));
}

// An onboarding host must be current before this is called, because the screen takes it by
// reference.
QWidget *onboarding()
{
    return new OnboardingScreen(*OnboardingHost::current());
}

} // namespace AppScreens
