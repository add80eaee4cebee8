#pragma once

#include <optional>
#include <QString>

// What one play of a campaign level came to, as the result sheet shows it.
struct LevelOutcome
{
    int level = 1;
    int stars = 0; // 0 to 3; 0 when the level was not cleared
    QString requirement; // what clears the level, shown when it was not cleared
    std::optional<QString> detail;
    std::optional<QString> nextStarHint;

    bool operator==(const LevelOutcome &) const = default;
};
