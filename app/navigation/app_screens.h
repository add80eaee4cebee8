#pragma once

#include <functional>

class QWidget;
class VorezController;

// The screens of other parts that the root view and the shell open by name. Until they join,
// each is an empty place with its view key.
namespace AppScreens {

enum class AuthForm { signIn, signUp };

// The sign-in screen on the given form; onDone runs when it completes (may be empty).
QWidget *auth(AuthForm form, std::function<void()> onDone);
QWidget *onboarding(VorezController &controller);

} // namespace AppScreens
