#pragma once

#include "json.h"

#include <optional>
#include <QString>

// One item of the XP shop, as the back end lists it.
struct XpItem
{
    QString id;
    QString title;
    int price = 0;
    QString kind = QStringLiteral("perk");
    std::optional<int> durationHours;

    static XpItem fromJson(const Json &object);
};
