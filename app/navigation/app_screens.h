#pragma once

#include <functional>

class QWidget;

// The account screens the root view and the shell open by name, so neither includes the other.
namespace AppScreens {

enum class AuthForm { signIn, signUp };

// The sign-in screen on the given form; onDone runs when it completes (may be empty).
QWidget *auth(AuthForm form, std::function<void()> onDone);
QWidget *onboarding();

} // namespace AppScreens
