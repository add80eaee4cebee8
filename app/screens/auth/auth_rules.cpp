/*
 * Checks and reshapes what the user types before the sign-in screen sends it. The functions keep
 * no state between calls, so a result depends on the arguments alone. Phone text is cut to ASCII
 * digits, freed of leading zeros and of dial digits where they are recognised, checked for length,
 * and joined to the dial code again.
 */
#include "auth_rules.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
QString withoutLeadingZeros(QString digits)
{
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == u'0')
        ++zeros;
    return digits.mid(zeros);
}

QString onlyDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}
} // namespace

bool AuthRules::isValidEmail(const QString &text)
{
    static const QRegularExpression pattern(
        u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s, QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text).hasMatch();
}

AuthRules::Strength AuthRules::passwordStrength(const QString &password)
{
    bool lower = false, upper = false, digit = false, other = false;
    for (const QChar c : password) {
        if (c >= u'a' && c <= u'z')
            lower = true;
        else if (c >= u'A' && c <= u'Z')
            upper = true;
        else if (c >= u'0' && c <= u'9')
            digit = true;
        else
            other = true;
    }
    const bool longEnough = password.size() >= 8;
    int score = longEnough ? 1 : 0;
    score += (lower && upper) ? 1 : 0;
    score += digit ? 1 : 0;
    score += other ? 1 : 0;
    // Under 8 characters the score is capped at 1: "aB1!" earns 3 and becomes 1, "Weak", while
    // "abc" earns nothing and keeps 0, "8+ chars".
    if (!longEnough && score > 1)
        score = 1;
    static const QString labels[] = {u"8+ chars"_s, u"Weak"_s, u"Fair"_s, u"Good"_s, u"Strong"_s};
    return Strength{score, labels[score]};
}

std::variant<AuthRules::PhoneNumber, AuthRules::PhoneError> AuthRules::normalizePhone(
    const QString &typed, const Country &country)
{
    QString digits = onlyDigits(typed);
    const QString dial = country.dialDigits();
    const bool india = country.isoCode == u"IN"_s;
    if (india) {
        // A ten-digit national number may itself begin with 91: keep it whole.
        digits = withoutLeadingZeros(digits);
        // 919876543210 has 12 digits and loses its 91; 9198765432 has ten and stays as typed.
        if (digits.size() != 10 && digits.startsWith(dial))
            digits = withoutLeadingZeros(digits.mid(dial.size()));
        if (digits.size() != 10)
            return PhoneError{u"Please enter a valid 10-digit mobile number."_s};
    } else {
        // The dial digits go only when more than 6 digits follow: with 44, 447700900123 becomes
        // 7700900123, but 44123456 stays whole.
        if (digits.startsWith(dial) && digits.size() > dial.size() + 6)
            digits = digits.mid(dial.size());
        digits = withoutLeadingZeros(digits);
        if (digits.size() < 6 || digits.size() > 14)
            return PhoneError{u"Please enter a valid phone number for %1."_s.arg(country.name)};
    }
    return PhoneNumber{country.dialCode + digits};
}
