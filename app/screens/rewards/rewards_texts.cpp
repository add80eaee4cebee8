/*
 * Turns wallet, history and rank values into the strings the user reads, and works out how far a
 * level bar is filled. The functions keep no state between calls. Amounts that need digit grouping
 * go through xp(), which amount() and level() build on, while the video texts write plain digits.
 */
#include "screens/rewards/rewards_texts.h"

#include "models/cognitive_game_type.h"
#include "models/xp_rank.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace RewardsTexts {

QString xp(qint64 amount)
{
    return QLocale().toString(amount) + u" XP"_s;
}

QString amount(int amount)
{
    if (amount >= 0)
        return u"+"_s + xp(amount);
    // The sign is written by hand, so xp() gets a positive number: -50 becomes 50. Widening before
    // negating keeps the lowest int from overflowing.
    return QString(QChar(0x2212)) + xp(-qint64(amount));
}

QString historyLabel(const XpHistoryEntry &entry, const XpWallet &wallet)
{
    if (entry.kind == u"earn_vorez")
        return u"Vorez session · "_s + entry.item;
    if (entry.kind == u"earn_game") {
        const std::optional<CognitiveGameType> game = cognitiveGameTypeFromName(entry.item);
        return game ? displayName(*game) : u"Brain game"_s;
    }
    if (entry.kind == u"earn_challenge")
        return u"Daily challenge"_s;
    if (entry.kind == u"earn_ad")
        return u"Watched a video"_s;
    // Any other kind is taken as a purchase and named from the wallet passed in, so an entry whose
    // item that wallet doesn't know gets the general label.
    const std::optional<XpItem> item = wallet.item(entry.item);
    return item ? item->title : u"XP shop"_s;
}

QString historyTime(const QDateTime &at)
{
    return QLocale().toString(at, u"d MMM, HH:mm"_s);
}

QString spendMessage(XpSpendStatus status, const QString &title)
{
    switch (status) {
    case XpSpendStatus::ok:
        return title + u": done!"_s;
    case XpSpendStatus::notEnoughXp:
        return u"Not enough XP yet."_s;
    case XpSpendStatus::alreadyOwned:
        return u"You already have this."_s;
    case XpSpendStatus::notForSale:
        return u"This is no longer for sale."_s;
    case XpSpendStatus::offline:
        return u"Can't reach the server. Check your connection."_s;
    // Leaves the switch for the text below it, which also answers a value outside the enumerators.
    case XpSpendStatus::failed:
        break;
    }
    return u"Something went wrong. Nothing was charged."_s;
}

QString videoMessage(std::optional<bool> watched, std::optional<int> claimed)
{
    // The order matters: each optional is read only after it is known to hold a value, and the
    // claim counts only once the video was watched through.
    if (!watched)
        return u"No video available right now. Try again soon."_s;
    if (!*watched)
        return u"Watch the whole video to earn XP."_s;
    if (!claimed)
        return u"Couldn't reach the server, so no XP was added."_s;
    if (*claimed < 1)
        return u"That's all the video XP for today."_s;
    return u"+"_s + QString::number(*claimed) + u" XP!"_s;
}

QString videoButton(const XpWallet &wallet)
{
    if (wallet.adXpLeftToday >= 1)
        return u"Watch a video  +"_s + QString::number(wallet.adXp) + u" XP"_s;
    return u"No more video XP today"_s;
}

QString videosLeft(const XpWallet &wallet)
{
    if (wallet.adXpLeftToday <= 0)
        return {};
    return QString::number(wallet.adXpLeftToday) + (wallet.adXpLeftToday == 1 ? u" video"_s : u" videos"_s)
        + u" left today"_s;
}

Level level(int lifetimeXp)
{
    const XpRank rank = XpRank::of(lifetimeXp);
    Level shown;
    shown.title = u"Level "_s + QString::number(rank.level) + u" · "_s + XpRank::title(rank.level);
    shown.toNext = xp(rank.nextLevelXp - rank.xp) + u" to level "_s + QString::number(rank.level + 1);
    const int span = rank.nextLevelXp - rank.levelStartXp;
    // The cast keeps the division from being cut to a whole number: a level from 100 to 300 with
    // 150 XP gives 50 / 200 = 0.25. An empty span gives 0 instead of dividing by zero.
    shown.share = span > 0 ? double(rank.xp - rank.levelStartXp) / span : 0;
    shown.footer = u"Your level counts all "_s + xp(rank.xp) + u" you've ever earned. Spending never lowers it."_s;
    return shown;
}

} // namespace RewardsTexts
