#pragma once

#include "models/xp_history_entry.h"
#include "models/xp_spend_status.h"
#include "models/xp_wallet.h"

#include <optional>
#include <QString>

// The texts of the rewards screen. Numbers and times follow the current locale.
namespace RewardsTexts {

// The number grouped by the locale, then " XP".
QString xp(qint64 amount);
// "+1,250 XP" or "−50 XP" (a true minus sign).
QString amount(int amount);
QString historyLabel(const XpHistoryEntry &entry, const XpWallet &wallet);
QString historyTime(const QDateTime &at);
QString spendMessage(XpSpendStatus status, const QString &title);
// The message after a video: r none = no video, false = not watched through, true = claimed n.
QString videoMessage(std::optional<bool> watched, std::optional<int> claimed);
QString videoButton(const XpWallet &wallet);
// "<n> video(s) left today"; empty when none are left.
QString videosLeft(const XpWallet &wallet);
// The level line and what the bar shows, from all XP ever earned.
struct Level
{
    QString title; // "Level <L> · <rank>"
    QString toNext; // "<xp> to level <L+1>"
    double share = 0; // of the way to the next level
    QString footer;
};
Level level(int lifetimeXp);

} // namespace RewardsTexts
