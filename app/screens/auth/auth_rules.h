#pragma once

#include "data/countries.h"

#include <QString>
#include <variant>

// The sign-in screen's input rules, apart from its views.
namespace AuthRules {

// A full match of "^[^@\s]+@[^@\s]+\.[^@\s]+$", white space in the Unicode sense.
bool isValidEmail(const QString &text);

struct Strength
{
    int score = 0; // 0 to 4
    QString label; // "8+ chars", "Weak", "Fair", "Good", "Strong"
};
Strength passwordStrength(const QString &password);

// The number to send ("+", dial digits, national digits), or the message that refuses it.
struct PhoneNumber
{
    QString international;
};
struct PhoneError
{
    QString message;
};
std::variant<PhoneNumber, PhoneError> normalizePhone(const QString &typed, const Country &country);

} // namespace AuthRules
