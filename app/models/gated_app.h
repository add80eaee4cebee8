#pragma once

#include "json.h"

#include <optional>
#include <QString>

// A program behind a "pause before opening" gate, with optional daily limits.
struct GatedApp
{
    static constexpr int maxMinutesLimit = 1440;

    QString packageName;
    QString appName;
    std::optional<int> dailyOpenLimit; // greater than 0
    std::optional<int> dailyMinutesLimit; // 1 to 1440

    // Limits that are not usable read as none; throws RecordFormatError when a name is of another kind.
    static GatedApp fromJson(const Json &object);
    Json toJson() const;
};
