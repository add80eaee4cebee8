/*
 * Turns a failed Google sign-in into the sentence shown to the user. The exception's type is tried
 * first: a cloud identity refusal is looked up by its code, a platform failure is split by code
 * and message, and anything else gets a general text, so a caller receives a text for every
 * failure.
 */
#include "google_sign_in_texts.h"

#include "platform/cloud_identity_exception.h"
#include "platform/google_sign_in_platform_exception.h"

#include <map>

using namespace Qt::StringLiterals;

QString GoogleSignInTexts::forIdentityCode(const QString &code)
{
    static const QString unavailable = u"Sign-in is currently unavailable. Please try again later."_s;
    static const std::map<QString, QString> texts{
        {u"account-exists-with-different-credential"_s,
            u"An account already exists with this email. Sign in with your password to connect Google."_s},
        {u"invalid-credential"_s, unavailable},
        {u"operation-not-allowed"_s, unavailable},
        {u"user-disabled"_s, u"This account has been disabled. Contact support for help."_s},
        {u"user-not-found"_s, u"No account found. Please create one first."_s},
        {u"wrong-password"_s, u"Incorrect password. Please try again."_s},
        {u"invalid-email"_s, u"The email address is invalid."_s},
        {u"too-many-requests"_s, u"Too many login attempts. Please try again later."_s},
    };
    // An unlisted or empty code falls through to the connection text.
    const auto found = texts.find(code);
    return found != texts.end() ? found->second
                                : u"Sign-in failed. Please check your internet connection and try again."_s;
}

QString GoogleSignInTexts::forFailure(const std::exception &failure)
{
    // A pointer dynamic_cast gives null on a mismatch instead of throwing, so the kinds can be
    // tried in turn.
    if (const auto *refusal = dynamic_cast<const CloudIdentityException *>(&failure))
        return forIdentityCode(refusal->code);
    if (const auto *platform = dynamic_cast<const GoogleSignInPlatformException *>(&failure)) {
        // The client's developer error ("ApiException: 10"): a set-up fault, not the user's.
        if (platform->code == u"sign_in_failed" && platform->message.contains(u"10"))
            return u"Google sign-in is unavailable right now. Please try again or use email."_s;
        // Reached also by sign_in_failed when its message lacks 10.
        return u"Google sign-in failed. Please try again."_s;
    }
    return u"Sign-in failed. Please try again."_s;
}
