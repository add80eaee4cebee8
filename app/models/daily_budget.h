#pragma once

#include "json.h"
#include "models/day_screen_time.h"

#include <optional>
#include <QList>
#include <QStringList>

// The user's daily screen-time budget. Default-constructed it is the default budget.
struct DailyBudget
{
    static constexpr int minLimit = 15;
    static constexpr int maxLimit = 960;

    bool enabled = false;
    int limitMinutes = 180;
    QStringList allowedPackages; // programs whose use never counts
    bool strict = false; // no extra time once used up

    // Total; the result is normalised.
    static DailyBudget fromJson(const Json &object);
    Json toJson() const;
    // Limit clamped to 15..960; packages without empty texts and repeats, first occurrence kept.
    DailyBudget normalized() const;

    // 45 min, 3 h, 2 h 30 min.
    static QString format(int minutes);
    static std::optional<int> averageOf(const QList<DayScreenTime> &days);
    static std::optional<int> suggestFrom(const QList<DayScreenTime> &days);
};
