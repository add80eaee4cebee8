#pragma once

#include "json.h"
#include "models/xp_history_entry.h"
#include "models/xp_item.h"

#include <optional>
#include <QList>

// The XP wallet as the back end reports it; read from its replies, never stored.
struct XpWallet
{
    int balance = 0;
    int lifetime = 0;
    int spent = 0;
    int adXp = 0; // earned from watched videos
    int adXpLeftToday = 0;
    QList<XpItem> catalog;
    QList<XpHistoryEntry> history;

    static XpWallet fromJson(const Json &object);
    // The first catalogue item with that id.
    std::optional<XpItem> item(const QString &id) const;
};
