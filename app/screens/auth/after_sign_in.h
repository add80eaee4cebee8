#pragma once

#include <functional>

class QWidget;

// Where a user goes from an account screen after signing in: onboarding while it is not
// completed, else back to the first page, or back to the opener's page and its callback.
// The sign-in screen puts onboarding in place of the top page and, before the callback, closes
// the pages above itself; the SMS code screen makes onboarding the only page and, before the
// callback, closes itself.
enum class SignedInFrom { signInScreen, codeScreen };
void navigateAfterAuth(QWidget *screen, const std::function<void()> &onSignedIn, SignedInFrom from);
