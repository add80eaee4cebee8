#pragma once

#include <exception>
#include <QString>

// What the sign-in screen shows when the phone form's Google sign-in fails.
namespace GoogleSignInTexts {

// The text for a cloud identity refusal, by its code.
QString forIdentityCode(const QString &code);
// The text for any failure of the sign-in, by its kind.
QString forFailure(const std::exception &failure);

} // namespace GoogleSignInTexts
