#pragma once

#include "models/user_profile.h"

#include <optional>
#include <QString>

// What the settings screen derives from the profile, the identity and the XP numbers.
namespace SettingsTexts {

// The trimmed profile name, or the default name when there is no user or it is blank.
QString displayName(const std::optional<UserProfile> &user);
// Whether the address is one of the account service's synthetic ones.
bool isPlaceholderEmail(const QString &email);
// The real e-mail, else the phone number, else "Member".
QString accountLine(const std::optional<UserProfile> &user);
// "Google", "email" or "phone", for the log-out row.
QString signInMethod(const std::optional<UserProfile> &user, bool googleUser);
QString logOutSubtitle(const std::optional<UserProfile> &user, bool googleUser);
// "<balance> XP to spend · Level <L> · <rank>" with a balance, else "Level <L> · <rank>"; the level
// is that of levelXp.
QString rewardsSubtitle(std::optional<int> balance, int levelXp);
// The side margin that keeps the content a centred column 760 px wide on wide windows.
int sidePadding(int windowWidth);

} // namespace SettingsTexts
