/*
 * Table-driven checks of the sign-in rules that need no window: the e-mail form, the password
 * score, the normalised phone number and the sentence shown for a failed Google sign-in. A test
 * lists inputs beside the results it expects and streams the input or the failure's own text into
 * the output, so a broken row can be found from the log. The tests share no state and depend on no
 * order.
 */
#include "data/countries.h"
#include "platform/cloud_identity_exception.h"
#include "platform/google_sign_in_platform_exception.h"
#include "screens/auth/auth_rules.h"
#include "screens/auth/google_sign_in_texts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(AuthRules, EmailPattern)
{
    // Two rows use U+00A0 and U+2003 because a pattern that looked only for the ASCII space would
    // let them through. The row ending in a dot shows that something has to follow the last dot.
    const std::vector<std::pair<QString, bool>> cases{
        {u"a@b.co"_s, true},
        {u"first.last+tag@mail.example.org"_s, true},
        {u"a@b"_s, false}, // no dot after the @ sign
        {u"a b@c.de"_s, false},
        {u"a@b c.de"_s, false},
        {u"a\u00A0b@c.de"_s, false}, // Unicode white space counts
        {u"a\u2003@c.de"_s, false},
        {u"a@@b.de"_s, false},
        {u"@b.de"_s, false},
        {u"a@b."_s, false},
        {u" a@b.de"_s, false}, // the screen trims before it asks
        {QString(), false},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(AuthRules::isValidEmail(text), valid) << text.toStdString();
}

TEST(AuthRules, PasswordStrength)
{
    // The rows agree with one point each for eight characters, mixed case, a digit and a symbol,
    // so "abcdEFG1" has 3. A shorter password stays at 1 at most: "aB1!" has mixed case, a digit
    // and a symbol but still scores 1. Score 0 shows the length hint instead of a rating, for the
    // empty text too.
    const std::vector<std::tuple<QString, int, QString>> cases{
        {QString(), 0, u"8+ chars"_s},
        {u"abc"_s, 0, u"8+ chars"_s},
        {u"abc1"_s, 1, u"Weak"_s},
        {u"abcdefgh"_s, 1, u"Weak"_s},
        {u"abcdEFGH"_s, 2, u"Fair"_s},
        {u"abcdEFG1"_s, 3, u"Good"_s},
        {u"abcDEF1!"_s, 4, u"Strong"_s},
        {u"aB1!"_s, 1, u"Weak"_s},
    };
    for (const auto &[password, score, label] : cases) {
        const AuthRules::Strength strength = AuthRules::passwordStrength(password);
        EXPECT_EQ(strength.score, score) << password.toStdString();
        EXPECT_EQ(strength.label, label) << password.toStdString();
    }
}

TEST(AuthRules, PhoneNumbers)
{
    const Country india = Country::byIso(u"IN"_s);
    const Country germany = Country::byIso(u"DE"_s);
    const Country uk = Country::byIso(u"GB"_s);
    // Stops the test if the lookup gave another country, since the German and British rows would
    // then be checked against the wrong dialling code.
    ASSERT_EQ(germany.isoCode, u"DE"_s);
    ASSERT_EQ(uk.isoCode, u"GB"_s);
    const QString tenDigit = u"Please enter a valid 10-digit mobile number."_s;
    // An empty third value marks a number that must be refused. Spaces and the plus sign are
    // dropped, a leading zero gives way to the country code (015112345678 becomes +4915112345678),
    // and a code already typed is not added twice. The last British row has 15 digits, 17 with the
    // 44 in front, and is refused.
    const std::vector<std::tuple<Country, QString, QString>> cases{
        {india, u"919876543210"_s, u"+919876543210"_s},
        {india, u"09876543210"_s, u"+919876543210"_s},
        {india, u"+91 98765 43210"_s, u"+919876543210"_s},
        // A ten-digit national number that begins with 91 keeps its digits.
        {india, u"9123456789"_s, u"+919123456789"_s},
        {india, u"91009123456789"_s, u"+919123456789"_s}, // 91, zeros, then ten digits
        {india, u"910123456789"_s, QString()}, // 91 and a zero-led ten digits leave nine
        {india, u"98765"_s, QString()},
        {germany, u"4915112345678"_s, u"+4915112345678"_s},
        {germany, u"015112345678"_s, u"+4915112345678"_s},
        {germany, u"98765"_s, QString()},
        {uk, u"44123456"_s, u"+4444123456"_s}, // only six digits after 44: kept whole
        {uk, u"447911123456"_s, u"+447911123456"_s},
        {uk, u"123456789012345"_s, QString()},
    };
    for (const auto &[country, typed, expected] : cases) {
        const auto result = AuthRules::normalizePhone(typed, country);
        if (expected.isEmpty()) {
            // This has to be an ASSERT: std::get on the alternative that is not held throws, which
            // would end the test without naming the input.
            ASSERT_TRUE(std::holds_alternative<AuthRules::PhoneError>(result)) << typed.toStdString();
            EXPECT_EQ(std::get<AuthRules::PhoneError>(result).message,
                country.isoCode == u"IN"_s ? tenDigit
                                           : u"Please enter a valid phone number for %1."_s.arg(country.name));
        } else {
            ASSERT_TRUE(std::holds_alternative<AuthRules::PhoneNumber>(result)) << typed.toStdString();
            EXPECT_EQ(std::get<AuthRules::PhoneNumber>(result).international, expected) << typed.toStdString();
        }
    }
}

TEST(AuthRules, GoogleSignInFailureTexts)
{
    using Platform = GoogleSignInPlatformException;
    // The message is a bare "x" for these rows, so the expected sentence can only come from the
    // code.
    const auto identity = [](const char16_t *code) { return CloudIdentityException(QString::fromUtf16(code), u"x"_s); };
    const QString unavailable = u"Sign-in is currently unavailable. Please try again later."_s;
    // Lambdas throw the failures, so the text function meets them as a catch block does. For
    // platform failures the code and the message count together: status 10 under sign_in_failed
    // has its own sentence, while status 7, or status 10 under network_error, falls back to the
    // general one.
    const std::vector<std::pair<std::function<void()>, QString>> cases{
        {[&] { throw identity(u"account-exists-with-different-credential"); },
            u"An account already exists with this email. Sign in with your password to connect Google."_s},
        {[&] { throw identity(u"invalid-credential"); }, unavailable},
        {[&] { throw identity(u"operation-not-allowed"); }, unavailable},
        {[&] { throw identity(u"user-disabled"); }, u"This account has been disabled. Contact support for help."_s},
        {[&] { throw identity(u"user-not-found"); }, u"No account found. Please create one first."_s},
        {[&] { throw identity(u"wrong-password"); }, u"Incorrect password. Please try again."_s},
        {[&] { throw identity(u"invalid-email"); }, u"The email address is invalid."_s},
        {[&] { throw identity(u"too-many-requests"); }, u"Too many login attempts. Please try again later."_s},
        {[&] { throw identity(u"network-request-failed"); },
            u"Sign-in failed. Please check your internet connection and try again."_s},
        {[] { throw Platform(u"sign_in_failed"_s, u"com.google.android.gms.common.api.ApiException: 10: "_s); },
            u"Google sign-in is unavailable right now. Please try again or use email."_s},
        {[] { throw Platform(u"sign_in_failed"_s, u"ApiException: 7"_s); },
            u"Google sign-in failed. Please try again."_s},
        {[] { throw Platform(u"network_error"_s, u"ApiException: 10"_s); },
            u"Google sign-in failed. Please try again."_s},
        {[] { throw std::runtime_error("bad state"); }, u"Sign-in failed. Please try again."_s},
    };
    for (const auto &[raise, text] : cases) {
        try {
            raise();
            // Without this line a row whose lambda threw nothing would pass unnoticed. It does not
            // end the test, so the remaining rows still run.
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception &failure) {
            // The catch is by reference, which keeps the thrown type; a copy as std::exception
            // would lose the code that the text is chosen by.
            EXPECT_EQ(GoogleSignInTexts::forFailure(failure), text) << failure.what();
        }
    }
}

} // namespace
