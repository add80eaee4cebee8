#pragma once

#include <functional>

class QWidget;

// Where a user goes from an account screen after signing in: onboarding while it is not
// completed (in place of the top page, or as the only page), else back to the first page, or
// back to the opener's page and its callback.
enum class OnboardingPlacement { replaceTop, onlyPage };
void navigateAfterAuth(QWidget *screen, const std::function<void()> &onSignedIn, OnboardingPlacement placement);
