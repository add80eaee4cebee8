/*
 * Reads the wallet, its catalogue and its history from the back end's JSON. The wallet's reader
 * hands each list element to the reader of its own type, and a missing piece falls back to a
 * default instead of failing the whole reply.
 */
#include "models/xp_wallet.h"

#include "clock.h"
#include "models/instant_text.h"
#include "models/record_json.h"

namespace {

// A number that cannot be read becomes 0, so 0 may also mean that the back end sent none.
int number(const Json &object, std::string_view key)
{
    return record::readTruncatedInt(object, key).value_or(0);
}

// Elements that are not objects are skipped.
template <typename T> QList<T> readObjects(const Json &object, std::string_view key)
{
    QList<T> out;
    const Json *list = json::member(object, key);
    // A missing member and one that is not an array both give an empty list.
    if (!list || !list->is_array())
        return out;
    for (const Json &entry : *list) {
        if (entry.is_object())
            out.append(T::fromJson(entry));
    }
    return out;
}

} // namespace

XpItem XpItem::fromJson(const Json &object)
{
    XpItem item;
    item.id = json::readString(object, "id");
    item.title = json::readString(object, "title");
    item.price = number(object, "price");
    // The struct's own default is passed as the fallback, so it is stated in one place.
    item.kind = json::readString(object, "kind", item.kind);
    // Stays empty when absent, unlike the price, so no duration can be told from a duration of 0.
    item.durationHours = record::readTruncatedInt(object, "durationHours");
    return item;
}

XpHistoryEntry XpHistoryEntry::fromJson(const Json &object)
{
    XpHistoryEntry entry;
    entry.kind = json::readString(object, "kind");
    entry.item = json::readString(object, "item");
    entry.amount = number(object, "amount");
    const std::optional<QString> at = json::readOptString(object, "at");
    entry.at = (at ? parseInstantText(*at) : std::nullopt).value_or(Clock::now());
    return entry;
}

XpWallet XpWallet::fromJson(const Json &object)
{
    XpWallet wallet;
    wallet.balance = number(object, "balance");
    wallet.lifetime = number(object, "lifetime");
    wallet.spent = number(object, "spent");
    wallet.adXp = number(object, "adXp");
    wallet.adXpLeftToday = number(object, "adXpLeftToday");
    wallet.catalog = readObjects<XpItem>(object, "catalog");
    wallet.history = readObjects<XpHistoryEntry>(object, "history");
    return wallet;
}

// Returns a copy, which stays valid after the wallet is replaced.
std::optional<XpItem> XpWallet::item(const QString &id) const
{
    for (const XpItem &entry : catalog) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}
