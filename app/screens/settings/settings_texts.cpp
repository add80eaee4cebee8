/*
 * Turns the profile, the kind of sign-in and the XP numbers into the texts and the margin of the
 * settings page, without keeping any state. Profile values are trimmed before they are tested, so
 * a blank one counts as missing. The account line and the sign-in method also treat a placeholder
 * e-mail as missing and then look at the phone number.
 */
#include "screens/settings/settings_texts.h"

#include "models/display_name.h"
#include "models/xp_rank.h"
#include "services/backend_build_settings.h"

namespace SettingsTexts {

QString displayName(const std::optional<UserProfile> &user)
{
    const QString name = user ? user->name.trimmed() : QString();
    return name.isEmpty() ? defaultDisplayName() : name;
}

bool isPlaceholderEmail(const QString &email)
{
    const QString address = email.trimmed().toLower();
    for (const QString &domain : backend_build_settings::placeholderEmailDomains()) {
        // The @ ties the match to the whole domain: for a.test, an ending of @a.test matches but
        // @ba.test does not. Only the address is lowered, so the listed domains must be in lower
        // case.
        if (address.endsWith(u'@' + domain))
            return true;
    }
    return false;
}

QString accountLine(const std::optional<UserProfile> &user)
{
    if (!user)
        return QStringLiteral("Member");
    const QString email = user->email.trimmed();
    if (!email.isEmpty() && !isPlaceholderEmail(email))
        return email;
    const QString phone = user->phoneNumber.value_or(QString()).trimmed();
    return phone.isEmpty() ? QStringLiteral("Member") : phone;
}

// The Google flag outranks the profile, and "email" is also the fallback when nothing is known.
QString signInMethod(const std::optional<UserProfile> &user, bool googleUser)
{
    if (googleUser)
        return QStringLiteral("Google");
    if (user) {
        const QString email = user->email.trimmed();
        if (!email.isEmpty() && !isPlaceholderEmail(email))
            return QStringLiteral("email");
        if (!user->phoneNumber.value_or(QString()).trimmed().isEmpty())
            return QStringLiteral("phone");
    }
    return QStringLiteral("email");
}

QString logOutSubtitle(const std::optional<UserProfile> &user, bool googleUser)
{
    return QStringLiteral("Signed in with ") + signInMethod(user, googleUser)
        + QStringLiteral(". Your notes stay on this phone.");
}

QString rewardsSubtitle(std::optional<int> balance, int levelXp)
{
    const XpRank rank = XpRank::of(levelXp);
    const QString level
        = QStringLiteral("Level ") + QString::number(rank.level) + QStringLiteral(" · ") + XpRank::title(rank.level);
    // Only a missing balance drops the first part; a balance of 0 still reads "0 XP to spend".
    if (!balance)
        return level;
    return QString::number(*balance) + QStringLiteral(" XP to spend · ") + level;
}

int sidePadding(int windowWidth)
{
    // A width of 1000 gives (1000 - 760) / 2 = 120 on each side. At 801 the halving gives 20, the
    // same as the fixed margin, so the content does not jump at the limit.
    return windowWidth > 800 ? (windowWidth - 760) / 2 : 20;
}

} // namespace SettingsTexts
